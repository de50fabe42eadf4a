#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "history/store_failure.h"

namespace vokra {

// A failure of the history database; the message is SQLite's own, the code its extended result
// code and the errno the system gave it (0 when none).
class StoreError : public Failure {
public:
    explicit StoreError(const std::string& message, int code = SQLITE_ERROR, int system_errno = 0)
        : Failure("StoreError", message), code_(code), system_errno_(system_errno) {}

    int code() const noexcept { return code_; }
    StoreFailure failure() const { return classify_store_failure(code_, system_errno_); }

private:
    int code_;
    int system_errno_;
};

// How long a statement waits for another connection's lock before it gives up.
inline constexpr int BUSY_TIMEOUT_MS = 3000;

// One connection. Every statement goes through Statement, whose values are bound parameters.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // ReadWrite creates a missing file.
    explicit Database(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs SQL of our own without parameters (schema, pragmas); throws StoreError.
    void exec(const char* sql);
    std::int64_t last_insert_id() const { return sqlite3_last_insert_rowid(db_); }
    [[noreturn]] void fail(const char* what) const;
    // True when SQLite opened the file for reading only (it may not be written).
    bool read_only() const { return sqlite3_db_readonly(db_, "main") == 1; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::optional<std::string>& text);  // none binds NULL
    Statement& bind_blob(int index, std::string_view bytes);

    // True while a row is available.
    bool step();
    void reset();

    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const;
    std::optional<std::string> optional_text(int column) const;
    std::string blob(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE … COMMIT; rolled back when left by an exception.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// While it lives, a statement of the connection that runs long fails with SQLITE_INTERRUPT as
// soon as `stop` turns true; it is asked every STOP_HOOK_STEPS steps of the virtual machine, a
// few microseconds apart. Short statements never reach it: loops of them ask `stop` themselves.
inline constexpr int STOP_HOOK_STEPS = 4000;

class StopHook {
public:
    StopHook(Database& db, const std::function<bool()>& stop);
    ~StopHook();
    StopHook(const StopHook&) = delete;
    StopHook& operator=(const StopHook&) = delete;

private:
    sqlite3* db_;
};

}  // namespace vokra

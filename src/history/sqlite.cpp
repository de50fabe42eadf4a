/*
 * Gives one SQLite connection, its prepared statements, transactions and a stop hook to objects
 * whose destructors release them. Once the connection is open, failures are thrown by
 * Database::fail, which reads message and codes from the connection and so must run before another
 * call on it replaces them. A Statement is bound, stepped, and reset before it is bound again.
 * Statement, Transaction and StopHook do not own the Database, which has to outlive them.
 */
#include "history/sqlite.h"

namespace vokra {

Database::Database(const std::filesystem::path& path, Mode mode) {
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand over a connection even when opening fails, and the details are read from
        // it before it is closed. It is closed here because the destructor does not run when a
        // constructor throws.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        const int system_errno = db_ ? sqlite3_system_errno(db_) : 0;
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(message, code, system_errno);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
}

Database::~Database() { sqlite3_close(db_); }

void Database::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

void Database::fail(const char* what) const {
    throw StoreError(std::string(sqlite3_errmsg(db_)) + " (" + what + ")", sqlite3_extended_errcode(db_),
                     sqlite3_system_errno(db_));
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail(sql);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.fail("bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLite binds a null pointer as NULL: an empty view is empty text all the same.
    const char* bytes = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes: add_to_book binds a temporary from fold_word
    // that is gone before the step.
    if (sqlite3_bind_text64(stmt_, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        db_.fail("bind");
    }
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& text) {
    if (text) return bind(index, std::string_view(*text));
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.fail("bind");
    return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) db_.fail("bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(sqlite3_sql(stmt_));
}

// The error that sqlite3_reset repeats was already thrown by step. Cleared parameters read as
// NULL, so no value carries over into the next run.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    // The text is fetched before its length, since the fetch may convert it to UTF-8 and change
    // the byte count. NULL comes out as an empty string; optional_text tells the two apart.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string Statement::blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return text(column);
}

// IMMEDIATE takes the write lock now, so waiting for another writer happens here and not halfway
// through. Transactions do not nest: a second BEGIN on the connection fails.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

namespace {
int stop_when_asked(void* stop) { return (*static_cast<const std::function<bool()>*>(stop))() ? 1 : 0; }
}  // namespace

// SQLite keeps only the address of `stop`, which must therefore outlive the hook. A connection has
// one progress handler, so a second hook would replace the first.
StopHook::StopHook(Database& db, const std::function<bool()>& stop) : db_(db.handle()) {
    sqlite3_progress_handler(db_, STOP_HOOK_STEPS, stop_when_asked, const_cast<std::function<bool()>*>(&stop));
}

StopHook::~StopHook() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

}  // namespace vokra

// Opening the store: the path and modes, the version check, moving a broken file aside, and the
// integrity check, which reads the whole file and so runs once the store is open. Only a file that SQLite finds no database or corrupt is ever moved: a locked
// file, a full disk, an I/O error or a closed folder leave every file as it is, and the store is
// off (or read-only) for the session.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include "core/files.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"

namespace vokra {

namespace {

namespace fs = std::filesystem;
using State = OpenReport::State;

std::string suffixed(const fs::path& path, const std::string& suffix) { return path.string() + suffix; }

// A failure that decides the report, with the system's words for the error log.
struct Refusal {
    StoreFailure failure;
    std::string problem;
};

Refusal refusal_of_errno(int error, const std::string& what) {
    const StoreFailure failure = classify_errno(error);
    return {failure == StoreFailure::None ? StoreFailure::Other : failure,
            what + ": " + std::generic_category().message(error)};
}

// The write-ahead log goes with its database: left behind, it would be replayed into the new one.
fs::path move_aside(const fs::path& path) {
    const std::optional<fs::path> moved = set_aside(path);
    if (!moved) throw StoreError("cannot rename " + path.string(), SQLITE_CANTOPEN, errno);
    const fs::path& aside = *moved;
    std::error_code ignored;
    if (fs::exists(suffixed(path, "-wal"), ignored)) fs::rename(suffixed(path, "-wal"), suffixed(aside, "-wal"), ignored);
    fs::remove(suffixed(path, "-shm"), ignored);
    return aside;
}

// What stands at the path: nothing, a file, or something that is no file or cannot be examined
// (a link into a folder we may not enter, a loop of links).
std::optional<Refusal> examine_path(const fs::path& path, bool& exists) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    exists = false;
    if (status.type() == fs::file_type::not_found) {
        // A link that leads nowhere: SQLite would create its target, or fail for want of a folder.
        if (fs::is_symlink(fs::symlink_status(path, error))) {
            return Refusal{StoreFailure::BadPath, path.string() + ": dangling link"};
        }
        return std::nullopt;
    }
    if (error) return Refusal{classify_errno(error.value()) == StoreFailure::NoAccess ? StoreFailure::BadPath
                                                                                       : classify_errno(error.value()),
                              path.string() + ": " + error.message()};
    if (status.type() != fs::file_type::regular) return Refusal{StoreFailure::BadPath, path.string() + ": no regular file"};
    exists = true;
    return std::nullopt;
}

// SQLite gives its -wal and -shm the mode of the database, so a store made 0600 keeps all three
// private. An empty file is an empty database to SQLite.
std::optional<Refusal> create_private(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno == EEXIST) return std::nullopt;  // another process was quicker
    return refusal_of_errno(errno, "create " + path.string());
}

// Takes group and other bits off our own store and its companions, and gives a -wal or -shm
// left unwritable (by an earlier read-only session) its write bit back once the store itself may
// be written: an unwritable -shm would keep every connection read-only. chmod by name, never by
// opening: closing a descriptor of the database would drop SQLite's locks on it.
void repair_modes(const fs::path& path) {
    const bool writable = ::access(path.c_str(), W_OK) == 0;
    for (const std::string& name : {path.string(), suffixed(path, "-wal"), suffixed(path, "-shm")}) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        mode_t mode = info.st_mode & 0700;
        if (writable && name != path.string()) mode |= 0600;
        if (mode != (info.st_mode & 07777)) ::chmod(name.c_str(), mode);
    }
}

enum class Found { Usable, Newer };

// On a read-only connection, which can neither write nor, when it closes, fold a write-ahead
// log into the file: a file of a newer version stays as it is, and a broken one is moved aside
// as it was found. Reading the version is the first read: a non-database fails there.
Found examine(const fs::path& path) {
    Database probe(path, Database::Mode::ReadOnly);
    return stored_version(probe) > schema_version() ? Found::Newer : Found::Usable;
}

std::string journal_mode(Database& db) {
    Statement mode(db, "PRAGMA journal_mode");
    return mode.step() ? mode.text(0) : std::string();
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that: another process
// that is opening the same new store at this moment holds it for a few milliseconds.
void use_wal(Database& db) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    for (;;) {
        try {
            if (journal_mode(db) == "wal") return;
            db.exec("PRAGMA journal_mode = WAL");
            return;
        } catch (const StoreError& failure) {
            if (failure.failure() != StoreFailure::Locked || std::chrono::steady_clock::now() > give_up) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The connection for the store, migrated; read-only when the file may only be read.
std::unique_ptr<Database> connect(const fs::path& path, bool& read_only, bool& upgraded, const UpgradeWatch& watch) {
    auto db = std::make_unique<Database>(path);
    read_only = db->read_only();
    upgraded = false;
    if (read_only) {
        // Nothing can be migrated in a file that may not be written.
        if (stored_version(*db) != schema_version()) {
            throw StoreError("read-only store at version " + std::to_string(stored_version(*db)), SQLITE_READONLY);
        }
        return db;
    }
    use_wal(*db);
    // With WAL, NORMAL loses at most the last searches on a power cut, never the file.
    db->exec("PRAGMA synchronous = NORMAL");
    db->exec("PRAGMA cache_size = -16384");
    const int found = migrate(*db, migrations(), watch);
    upgraded = found > 0 && found < schema_version();
    return db;
}

std::unique_ptr<HistoryStore> off(OpenReport& report, const Refusal& refusal) {
    report.state = State::Unavailable;
    report.failure = refusal.failure;
    report.problem = refusal.problem;
    return nullptr;
}

}  // namespace

std::unique_ptr<HistoryStore> HistoryStore::open(const fs::path& path, OpenReport& report, const UpgradeWatch& watch) {
    report = {};
    bool exists = false;
    if (const auto refusal = examine_path(path, exists)) return off(report, *refusal);
    if (!exists) {
        if (const auto refusal = create_private(path)) return off(report, *refusal);
    }
    repair_modes(path);
    try {
        if (examine(path) == Found::Newer) {
            report.state = State::Newer;
            return nullptr;
        }
        bool read_only = false;
        auto db = connect(path, read_only, report.upgraded, watch);
        if (read_only) {
            report.state = State::ReadOnly;
            report.failure = StoreFailure::NoAccess;
        }
        return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(db)));
    } catch (const StoreError& failure) {
        if ((failure.code() & 0xFF) == SQLITE_INTERRUPT) {
            report.state = State::Stopped;
            return nullptr;
        }
        if (failure.failure() != StoreFailure::Broken) return off(report, {failure.failure(), failure.what()});
        report.problem = failure.what();
    } catch (const std::exception& failure) {
        return off(report, {StoreFailure::Other, failure.what()});
    }
    return recreate(path, report);
}

std::unique_ptr<HistoryStore> HistoryStore::open_without_upgrade(const fs::path& path) {
    try {
        return std::unique_ptr<HistoryStore>(new HistoryStore(std::make_unique<Database>(path)));
    } catch (const StoreError&) {
        return nullptr;
    }
}

std::unique_ptr<HistoryStore> HistoryStore::recreate(const fs::path& path, OpenReport& report) {
    try {
        report.moved_to = move_aside(path);
        report.state = State::Recreated;
        report.failure = StoreFailure::Broken;
        if (const auto refusal = create_private(path)) return off(report, *refusal);
        bool read_only = false;
        bool upgraded = false;
        auto db = connect(path, read_only, upgraded, {});
        return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(db)));
    } catch (const StoreError& failure) {
        return off(report, {failure.failure(), failure.what()});
    } catch (const std::exception& failure) {
        return off(report, {StoreFailure::Other, failure.what()});
    }
}

bool HistoryStore::file_gone() const {
    int moved = 0;
    return sqlite3_file_control(db_->handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

HistoryStore::Check HistoryStore::check_integrity(const std::function<bool()>& stop) {
    const StopHook hook(*db_, stop);
    try {
        Statement check(*db_, "PRAGMA quick_check(1)");
        const std::string verdict = check.step() ? check.text(0) : std::string("no answer");
        if (verdict != "ok") throw StoreError(verdict, SQLITE_CORRUPT);
    } catch (const StoreError& failure) {
        if (failure.code() == SQLITE_INTERRUPT) return Check::Stopped;
        throw;
    }
    return Check::Passed;
}

}  // namespace vokra

// Opening the store: the version check, the integrity check and moving a broken file aside.
#include <optional>
#include <system_error>

#include "core/files.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"

namespace vokra {

namespace {

using State = OpenReport::State;

std::string suffixed(const std::filesystem::path& path, const std::string& suffix) { return path.string() + suffix; }

// The write-ahead log goes with its database: left behind, it would be replayed into the new one.
std::filesystem::path move_aside(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> moved = set_aside(path);
    if (!moved) throw StoreError("cannot rename " + path.string());
    const std::filesystem::path& aside = *moved;
    std::error_code ignored;
    if (std::filesystem::exists(suffixed(path, "-wal"), ignored)) {
        std::filesystem::rename(suffixed(path, "-wal"), suffixed(aside, "-wal"), ignored);
    }
    std::filesystem::remove(suffixed(path, "-shm"), ignored);
    return aside;
}

// Throws StoreError when the file is no database or fails the quick check.
void check_integrity(Database& db) {
    Statement check(db, "PRAGMA quick_check(1)");
    const std::string verdict = check.step() ? check.text(0) : std::string("no answer");
    if (verdict != "ok") throw StoreError(verdict);
}

enum class Found { Usable, Newer };

// On a read-only connection, which can neither write nor, when it closes, fold a write-ahead
// log into the file: a file of a newer version stays as it is, and a broken one is moved aside
// as it was found. Reading the version is the first read: a non-database fails there.
Found examine(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return Found::Usable;
    Database probe(path, Database::Mode::ReadOnly);
    if (stored_version(probe) > schema_version()) return Found::Newer;
    check_integrity(probe);
    return Found::Usable;
}

void prepare(Database& db) {
    db.exec("PRAGMA journal_mode = WAL");
    // With WAL, NORMAL loses at most the last searches on a power cut, never the file.
    db.exec("PRAGMA synchronous = NORMAL");
    migrate(db, migrations());
}

}  // namespace

std::unique_ptr<HistoryStore> HistoryStore::open(const std::filesystem::path& path, OpenReport& report) {
    report = {};
    try {
        if (examine(path) == Found::Newer) {
            report.state = State::Newer;
            return nullptr;
        }
        auto db = std::make_unique<Database>(path);
        prepare(*db);
        return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(db)));
    } catch (const StoreError& broken) {
        report.problem = broken.what();
    }
    try {
        report.moved_to = move_aside(path);
        report.state = State::Recreated;
        auto db = std::make_unique<Database>(path);
        prepare(*db);
        return std::unique_ptr<HistoryStore>(new HistoryStore(std::move(db)));
    } catch (const std::exception& failure) {
        report.state = State::Unavailable;
        report.problem = failure.what();
        return nullptr;
    }
}

}  // namespace vokra

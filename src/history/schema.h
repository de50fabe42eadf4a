#pragma once

#include <functional>
#include <span>

namespace vokra {

class Database;

// What a step that rewrites a whole store says and asks on the way.
struct UpgradeWatch {
    std::function<void(int percent)> progress;  // 0 to 100, each value once; may be empty
    std::function<bool()> stop;                 // true: give up, the step throws and rolls back
};

// One step takes the schema from version i to i + 1 (the step at index i).
using Migration = std::function<void(Database&, const UpgradeWatch&)>;

// The steps of this program; their count is the schema version that it writes.
std::span<const Migration> migrations();
int schema_version();

// The schema version stored in the file (PRAGMA user_version).
int stored_version(Database& db);

// Runs the steps from the stored version up, each in its own transaction together with the new
// user_version, so that a failed or stopped step leaves the file at the previous version. The
// watch sees only the upgrade of a store that held a schema already: making a new one is quick.
// A stop throws StoreError with SQLITE_INTERRUPT. Gives the version found.
int migrate(Database& db, std::span<const Migration> steps, const UpgradeWatch& watch = {});

}  // namespace vokra

#pragma once

#include <functional>
#include <span>

namespace vokra {

class Database;

// One step takes the schema from version i to i + 1 (the step at index i).
using Migration = std::function<void(Database&)>;

// The steps of this program; their count is the schema version that it writes.
std::span<const Migration> migrations();
int schema_version();

// The schema version stored in the file (PRAGMA user_version).
int stored_version(Database& db);

// Runs the steps from the stored version up, each in its own transaction together with the new
// user_version, so that a failed step leaves the file at the previous version.
void migrate(Database& db, std::span<const Migration> steps);

}  // namespace vokra

#pragma once

#include "history/schema.h"

namespace vokra {

class Database;

// Fills the empty glosses table from every stored result, for the upgrade of a store that had
// none. A result whose rows cannot be read gets no gloss; the upgrade goes on. Reports 0 to 100
// on the way; throws StoreError with SQLITE_INTERRUPT when `watch.stop` asks for it.
void fill_glosses(Database& db, const UpgradeWatch& watch);

}  // namespace vokra

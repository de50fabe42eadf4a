#pragma once

#include "history/schema.h"

namespace vokra {

class Database;

// Fills the empty words and word_grams tables from the searches, as the triggers would have
// kept them, for the upgrade of a store that had none: every word's pieces worked out once (the
// triggers take far longer per word, and quadratic time in a word's length), and the pieces
// written in the order of their key. Reports 0 to 100 on the way; throws StoreError with
// SQLITE_INTERRUPT when `watch.stop` asks for it.
void fill_words(Database& db, const UpgradeWatch& watch);

}  // namespace vokra

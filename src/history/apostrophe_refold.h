#pragma once

namespace vokra {

class Database;
struct UpgradeWatch;

// Gives the searches and word-book entries keyed before fold_word wrote the apostrophes between
// a word's letters as one the key of today, so that "м’ясо" stored then is found as "м'ясо".
void refold_apostrophes(Database& db, const UpgradeWatch& watch);

}  // namespace vokra

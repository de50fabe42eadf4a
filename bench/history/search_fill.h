#pragma once

#include <random>
#include <string>
#include <vector>

namespace vokra {

class Database;

// Writes `searches` searches of `words` into the searches and results tables, in one
// transaction with prepared statements: the first pass looks every word up once, the rest at
// random. Each word's rows are a copy of one of the packed results, so that a million need not
// be deflated one by one.
void fill_searches(Database& db, const std::vector<std::string>& words, const std::vector<std::string>& packed,
                   int searches, std::mt19937& random);

}  // namespace vokra

/*
 * Gives each word one results row, inserted when the word first comes up, and points all its
 * searches at that row.
 */
#include "search_fill.h"

#include <cstdint>

#include "history/sqlite.h"
#include "history/word_fold.h"

namespace vokra {

void fill_searches(Database& db, const std::vector<std::string>& words, const std::vector<std::string>& packed,
                   int searches, std::mt19937& random) {
    Transaction transaction(db);
    Statement result(db, "INSERT INTO results(rows) VALUES (?1)");
    Statement search(db,
                     "INSERT INTO searches(time, word, folded, dict, engine, source, result_id) "
                     "VALUES (?1, ?2, ?3, 'en-uk', 'free', 0, ?4)");
    std::vector<std::int64_t> result_of(words.size(), 0);
    // Neither list may be empty: size() - 1 would wrap round, and the modulo below would divide by
    // zero.
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    for (int i = 0; i < searches; ++i) {
        // With 3 words and 5 searches, i = 0 to 2 take words 0 to 2, and 3 and 4 draw at random.
        const std::size_t w = static_cast<std::size_t>(i) < words.size() ? static_cast<std::size_t>(i) : pick(random);
        // 0 stands for no row yet.
        if (result_of[w] == 0) {
            result.bind_blob(1, packed[w % packed.size()]).step();
            result.reset();
            result_of[w] = db.last_insert_id();
        }
        search.bind(1, std::int64_t{1'700'000'000} + i).bind(2, words[w]).bind(3, fold_word(words[w])).bind(4, result_of[w]);
        search.step();
        search.reset();
    }
    transaction.commit();
}

}  // namespace vokra

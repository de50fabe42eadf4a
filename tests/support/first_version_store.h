#pragma once

// A history store as the older release wrote it: the first version of the schema, before the
// words tables, which the program upgrades when it opens it.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "history/row_codec.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/word_fold.h"

namespace vokra::test {

// One search of each word, all sharing one empty result.
inline void first_version_store(const std::filesystem::path& path, const std::vector<std::string>& words) {
    Database db(path);
    db.exec("PRAGMA journal_mode = WAL");
    migrate(db, migrations().first(1));
    Transaction transaction(db);
    Statement result(db, "INSERT INTO results(rows) VALUES (?1)");
    result.bind_blob(1, pack_rows({})).step();
    Statement search(db,
                     "INSERT INTO searches(time, word, folded, dict, engine, source, result_id) "
                     "VALUES (1, ?1, ?2, 'en-uk', 'free', 0, 1)");
    for (const std::string& word : words) {
        search.bind(1, word).bind(2, fold_word(word)).step();
        search.reset();
    }
    transaction.commit();
}

// Distinct words: a number, then five to twelve Ukrainian letters.
inline std::vector<std::string> many_words(int count) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> length(5, 12);
    std::uniform_int_distribution<int> letter(0x430, 0x44F);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word = std::to_string(i);
        for (int n = length(random); n > 0; --n) append_utf8(word, static_cast<char32_t>(letter(random)));
        words.push_back(word);
    }
    return words;
}

}  // namespace vokra::test

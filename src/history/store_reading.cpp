// What the reading pane asks of the store: the standing of a text's words, and the text itself.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "history/sqlite.h"
#include "history/store.h"
#include "history/word_fold.h"

namespace vokra {

// Asks for all words in one query and returns one standing per given word at the same index,
// repeats included; a word that matches nothing keeps its default entry.
std::vector<WordStanding> HistoryStore::standings(const std::vector<std::string>& words) {
    nlohmann::json folded = nlohmann::json::array();
    for (const std::string& word : words) folded.push_back(fold_word(word));
    // A word's newest search leads to its gloss; the book is asked by its index on the word.
    Statement query(*db_,
                    "SELECT asked.key, w.folded IS NOT NULL, g.gloss, "
                    "EXISTS (SELECT 1 FROM book b WHERE b.folded = asked.value) "
                    "FROM json_each(?1) asked "
                    "LEFT JOIN words w ON w.folded = asked.value "
                    "LEFT JOIN searches s ON s.id = w.newest "
                    "LEFT JOIN glosses g ON g.result_id = s.result_id");
    // Without the replace handler, dump() would throw on a word that is not valid UTF-8; here the
    // bad bytes become U+FFFD and the other words still get their answer.
    query.bind(1, folded.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    std::vector<WordStanding> found(words.size());
    while (query.step()) {
        // The key from json_each is the word's index in the array, so the result doesn't depend on
        // the order of the rows.
        WordStanding& standing = found.at(static_cast<std::size_t>(query.integer(0)));
        standing.looked_up = query.integer(1) != 0;
        // A word can be looked up and still have no gloss: the outer join then gives NULL, kept as
        // an empty string.
        standing.gloss = query.optional_text(2).value_or(std::string());
        standing.in_book = query.integer(3) != 0;
    }
    return found;
}

void HistoryStore::save_reading(std::string_view text, std::int64_t position) {
    Statement save(*db_,
                   "INSERT INTO reading(id, text, position) VALUES (1, ?1, ?2) "
                   "ON CONFLICT(id) DO UPDATE SET text = excluded.text, position = excluded.position");
    // The position counts bytes of the text: with a text of 10 bytes, 12 is stored as 10 and -1 as
    // 0.
    save.bind(1, text).bind(2, std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(text.size()))).step();
}

void HistoryStore::save_reading_place(std::int64_t position) {
    // The cast makes length() count bytes, as save_reading does; on text it would count
    // characters. With no saved row this changes nothing.
    Statement save(*db_, "UPDATE reading SET position = max(0, min(?1, length(CAST(text AS BLOB)))) WHERE id = 1");
    save.bind(1, position).step();
}

std::optional<SavedReading> HistoryStore::reading() {
    Statement query(*db_, "SELECT text, position FROM reading WHERE id = 1");
    if (!query.step()) return std::nullopt;
    return SavedReading{query.text(0), query.integer(1)};
}

}  // namespace vokra

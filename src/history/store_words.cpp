// The queries that look for words: the completion and the filtered history list. Both read the
// words table (one row per folded word, with its newest search) newest first and stop as soon
// as the newest matches are known, so that their cost follows the answer, not the history.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "history/entry_columns.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "history/word_fold.h"
#include "history/word_pieces.h"

namespace vokra {

namespace {

// Above every UTF-8 text that begins with the prefix: no well-formed sequence starts F4 90.
std::string prefix_end(const std::string& prefix) { return prefix + "\xF4\x90"; }

// Up to this many words with the prefix are sorted by age; with more, the words are read newest
// first until enough match, which a prefix shared by so many words does early.
constexpr std::int64_t SORTED_WORDS = 1000;

bool many_words_begin_with(Database& db, const std::string& folded) {
    Statement count(db, "SELECT count(*) FROM (SELECT 1 FROM words WHERE folded >= ?1 AND folded < ?2 LIMIT ?3)");
    count.bind(1, folded).bind(2, prefix_end(folded)).bind(3, SORTED_WORDS);
    return count.step() && count.integer(0) >= SORTED_WORDS;
}

// The distinct pieces of a folded text that word_grams holds: its pairs of neighbouring letters,
// as SQLite's substr cuts them, or its letter when it has only one.
std::vector<std::string> grams_of(const std::string& folded) {
    const std::vector<std::size_t> starts = letter_starts(folded, folded.size());
    std::vector<std::string> pairs;
    const std::size_t letters = starts.size() - 1;
    const std::size_t width = letters == 1 ? 1 : 2;
    for (std::size_t i = 0; i + width <= letters; ++i) pairs.push_back(folded.substr(starts[i], starts[i + width] - starts[i]));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// Up to this many words of a piece are counted when the rarest piece of a filter is chosen.
constexpr std::int64_t COUNTED_WORDS = 5000;

// The words whose folded form (not empty) contains `folded`, newest first (folded, newest):
// only the words that hold its rarest piece are read.
std::unique_ptr<Statement> words_containing(Database& db, const std::string& folded) {
    const std::vector<std::string> pairs = grams_of(folded);
    Statement count(db, "SELECT count(*) FROM (SELECT 1 FROM word_grams WHERE gram = ?1 LIMIT ?2)");
    const std::string* rarest = nullptr;
    std::int64_t fewest = 0;
    for (const std::string& pair : pairs) {
        count.bind(1, pair).bind(2, COUNTED_WORDS);
        const std::int64_t found = count.step() ? count.integer(0) : 0;
        count.reset();
        if (!rarest || found < fewest) {
            rarest = &pair;
            fewest = found;
        }
    }
    // CROSS JOIN keeps the piece's entries outside, read in the order of their key.
    auto words = std::make_unique<Statement>(
        db, "SELECT w.folded, w.newest FROM word_grams g CROSS JOIN words w INDEXED BY words_by_newest "
            "ON w.newest = g.newest WHERE g.gram = ?1 AND instr(w.folded, ?2) > 0 ORDER BY g.newest DESC");
    words->bind(1, *rarest).bind(2, folded);
    return words;
}

}  // namespace

std::vector<std::string> HistoryStore::completions(std::string_view prefix, int limit) {
    const std::string folded = fold_word_part(prefix);
    if (folded.empty() || limit <= 0) return {};
    // "newest + 0" keeps the few words of a narrow prefix off the age index: they come from the
    // range of the prefix and are sorted.
    const char* newest_words =
        many_words_begin_with(*db_, folded)
            ? "SELECT newest FROM words INDEXED BY words_by_newest WHERE folded >= ?1 AND folded < ?2 "
              "ORDER BY newest DESC LIMIT ?3"
            : "SELECT newest FROM words WHERE folded >= ?1 AND folded < ?2 ORDER BY newest + 0 DESC LIMIT ?3";
    Statement query(*db_, (std::string("SELECT s.word FROM (") + newest_words +
                           ") AS t JOIN searches s ON s.id = t.newest ORDER BY t.newest DESC")
                              .c_str());
    query.bind(1, folded).bind(2, prefix_end(folded)).bind(3, static_cast<std::int64_t>(limit));
    std::vector<std::string> words;
    while (query.step()) words.push_back(query.text(0));
    return words;
}

std::vector<HistoryEntry> HistoryStore::entries(std::string_view filter, int limit) {
    const std::string folded = fold_word_part(filter);
    std::vector<HistoryEntry> found;
    if (limit <= 0) return found;
    if (folded.empty()) {
        Statement query(*db_, (std::string("SELECT ") + ENTRY_COLUMNS + " FROM searches s ORDER BY s.id DESC LIMIT ?1").c_str());
        query.bind(1, static_cast<std::int64_t>(limit));
        while (query.step()) found.push_back(entry_at(query));
        return found;
    }
    // Words that contain the filter, newest first: once `limit` searches are known that are all
    // newer than the next word's newest search, no later word can add one.
    const std::unique_ptr<Statement> words = words_containing(*db_, folded);
    Statement searches_of(*db_, "SELECT id FROM searches WHERE folded = ?1");
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> newest;
    const auto wanted = static_cast<std::size_t>(limit);
    while (words->step()) {
        if (newest.size() == wanted && newest.top() > words->integer(1)) break;
        searches_of.bind(1, words->text(0));
        while (searches_of.step()) {
            newest.push(searches_of.integer(0));
            if (newest.size() > wanted) newest.pop();
        }
        searches_of.reset();
    }
    std::vector<std::int64_t> ids;
    for (; !newest.empty(); newest.pop()) ids.push_back(newest.top());
    Statement entry(*db_, (std::string("SELECT ") + ENTRY_COLUMNS + " FROM searches s WHERE s.id = ?1").c_str());
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        entry.bind(1, *id);
        if (entry.step()) found.push_back(entry_at(entry));
        entry.reset();
    }
    return found;
}

}  // namespace vokra

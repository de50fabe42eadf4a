#include "history/apostrophe_refold.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "core/word_chars.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/word_fold.h"

namespace vokra {

namespace {

// The rows of `table` whose folded word holds an apostrophe: few among all words, and only they
// can fold otherwise now. The apostrophes are bound by bind_apostrophes.
std::string with_apostrophe(const char* columns, const char* table) {
    std::string sql = std::string("SELECT ") + columns + " FROM " + table + " WHERE 0";
    for (std::size_t i = 1; i <= APOSTROPHES.size(); ++i) sql += " OR instr(folded, ?" + std::to_string(i) + ") > 0";
    return sql;
}

void bind_apostrophes(Statement& query) {
    int parameter = 0;
    for (const char32_t apostrophe : APOSTROPHES) {
        std::string text;
        append_utf8(text, apostrophe);
        query.bind(++parameter, text);
    }
}

// Asked between rows: the step is short, but a stop should not wait for a store of millions.
void look(const UpgradeWatch& watch) {
    if (watch.stop && watch.stop()) throw StoreError("the upgrade was stopped", SQLITE_INTERRUPT);
}

// A search gets its new key by being taken out and put back with the same id, so that the
// triggers move it to its word in words and word_grams.
void refold_searches(Database& db, const UpgradeWatch& watch) {
    Statement found(db, with_apostrophe("id, word, folded", "searches").c_str());
    bind_apostrophes(found);
    std::vector<std::int64_t> ids;
    while (found.step()) {
        look(watch);
        if (fold_word(found.text(1)) != found.text(2)) ids.push_back(found.integer(0));
    }
    Statement take(db, "DELETE FROM searches WHERE id = ?1 RETURNING time, word, dict, engine, source, result_id");
    Statement put(db,
                  "INSERT INTO searches(id, time, word, folded, dict, engine, source, result_id) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const std::int64_t id : ids) {
        look(watch);
        take.bind(1, id);
        if (!take.step()) continue;
        const std::string word = take.text(1);
        put.bind(1, id).bind(2, take.integer(0)).bind(3, word).bind(4, fold_word(word)).bind(5, take.optional_text(2));
        put.bind(6, take.text(3)).bind(7, take.integer(4)).bind(8, take.integer(5));
        while (take.step()) {
        }
        take.reset();
        put.step();
        put.reset();
    }
}

void refold_book(Database& db, const UpgradeWatch& watch) {
    Statement found(db, with_apostrophe("id, word, folded", "book").c_str());
    bind_apostrophes(found);
    std::vector<std::pair<std::int64_t, std::string>> changed;
    while (found.step()) {
        look(watch);
        std::string folded = fold_word(found.text(1));
        if (folded != found.text(2)) changed.emplace_back(found.integer(0), std::move(folded));
    }
    Statement update(db, "UPDATE book SET folded = ?2 WHERE id = ?1");
    for (const auto& [id, folded] : changed) {
        update.bind(1, id).bind(2, folded).step();
        update.reset();
    }
}

}  // namespace

void refold_apostrophes(Database& db, const UpgradeWatch& watch) {
    refold_searches(db, watch);
    refold_book(db, watch);
}

}  // namespace vokra

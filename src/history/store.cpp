/*
 * Records shown results, finds them again and keeps the word book. Words are compared in the form
 * fold_word gives them, together with the dictionary. Each search points at a row of results,
 * which later searches of the same word may share, so remove deletes that row only once no search
 * of the word uses it. A book entry holds its own copy of the rows. Changes that take several
 * statements run in a Transaction, so that an exception undoes all of them.
 */
#include "history/store.h"

#include "history/entry_columns.h"
#include "history/gloss.h"
#include "history/row_codec.h"
#include "history/sqlite.h"
#include "history/word_fold.h"

namespace vokra {

namespace {

// Column 6 is r.rows, which the queries of result and latest put right after ENTRY_COLUMNS. A
// change to the number of those columns has to change this index too.
std::optional<StoredResult> one_result(Statement& query) {
    if (!query.step()) return std::nullopt;
    return StoredResult{entry_at(query), unpack_rows(query.blob(6))};
}

}  // namespace

HistoryStore::HistoryStore(std::unique_ptr<Database> db) : db_(std::move(db)) {
    // Asked once, so an upgrade that creates the table must have run before the store is
    // constructed, as it has in open.
    Statement glosses(*db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'glosses'");
    keeps_glosses_ = glosses.step();
}
HistoryStore::~HistoryStore() = default;

// A lookup that shows what the newest one of the same word showed shares its rows.
std::int64_t HistoryStore::result_for(const SearchRecord& record, const std::string& folded, const std::string& rows) {
    // Only the newest search is compared: results A, B, A for one word make three rows, because
    // the third meets B. IS lets a missing dictionary match a missing one, which = would not.
    Statement newest(*db_,
                     "SELECT r.id, r.rows FROM searches s JOIN results r ON r.id = s.result_id "
                     "WHERE s.folded = ?1 AND s.dict IS ?2 ORDER BY s.id DESC LIMIT 1");
    newest.bind(1, folded).bind(2, record.dict);
    if (newest.step() && newest.blob(1) == rows) return newest.integer(0);
    Statement insert(*db_, "INSERT INTO results(rows) VALUES (?1)");
    insert.bind_blob(1, rows).step();
    return db_->last_insert_id();
}

std::int64_t HistoryStore::record(const SearchRecord& record) {
    const std::string folded = fold_word(record.word);
    // The lock is held before result_for reads, so no other connection can remove the shared row
    // before the new search points at it.
    Transaction transaction(*db_);
    const std::int64_t result_id = result_for(record, folded, pack_rows(record.rows));
    Statement insert(*db_,
                     "INSERT INTO searches(time, word, folded, dict, engine, source, result_id) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, record.time).bind(2, record.word).bind(3, folded).bind(4, record.dict).bind(5, record.engine);
    insert.bind(6, static_cast<std::int64_t>(record.source)).bind(7, result_id).step();
    // Read before the insert into glosses, which may change the connection's last row id.
    const std::int64_t id = db_->last_insert_id();
    if (const std::string gloss = keeps_glosses_ ? gloss_of(record.rows) : std::string(); !gloss.empty()) {
        // A shared result has its gloss already.
        Statement keep(*db_, "INSERT OR IGNORE INTO glosses(result_id, gloss) VALUES (?1, ?2)");
        keep.bind(1, result_id).bind(2, gloss).step();
    }
    transaction.commit();
    return id;
}

std::optional<StoredResult> HistoryStore::result(std::int64_t id) {
    // The joined string lives until the constructor returns, which is enough: SQLite keeps its own
    // copy of the SQL.
    Statement query(*db_, (std::string("SELECT ") + ENTRY_COLUMNS +
                           ", r.rows FROM searches s JOIN results r ON r.id = s.result_id WHERE s.id = ?1")
                              .c_str());
    query.bind(1, id);
    return one_result(query);
}

std::optional<StoredResult> HistoryStore::latest(std::string_view word, const std::optional<std::string>& dict) {
    // Unlike in result_for, a missing dictionary matches every dictionary here. Newest means the
    // highest id, whatever the recorded time.
    Statement query(*db_, (std::string("SELECT ") + ENTRY_COLUMNS +
                           ", r.rows FROM searches s JOIN results r ON r.id = s.result_id "
                           "WHERE s.folded = ?1 AND (?2 IS NULL OR s.dict IS ?2) ORDER BY s.id DESC LIMIT 1")
                              .c_str());
    query.bind(1, fold_word(word)).bind(2, dict);
    return one_result(query);
}

void HistoryStore::remove(const std::vector<std::int64_t>& ids) {
    Transaction transaction(*db_);
    Statement take(*db_, "DELETE FROM searches WHERE id = ?1 RETURNING folded, dict, result_id");
    // Rows are shared only among searches of the same word, which the index finds.
    Statement drop_unused(*db_,
                          "DELETE FROM results WHERE id = ?3 AND NOT EXISTS "
                          "(SELECT 1 FROM searches WHERE folded = ?1 AND dict IS ?2 AND result_id = ?3)");
    for (const std::int64_t id : ids) {
        take.bind(1, id);
        // An id that is unknown or listed twice returns no row and is passed over. If searches 5
        // and 7 share result 3, removing 5 keeps the result and removing 7 then deletes it.
        if (take.step()) {
            drop_unused.bind(1, take.text(0)).bind(2, take.optional_text(1)).bind(3, take.integer(2));
            // The returned columns were bound above because this step discards them. Running to
            // the end finishes the DELETE before drop_unused looks for remaining searches.
            while (take.step()) {
            }
            drop_unused.step();
            drop_unused.reset();
        }
        // Needed for an unknown id as well: SQLite refuses to bind a statement that was stepped
        // and not reset.
        take.reset();
    }
    transaction.commit();
}

void HistoryStore::clear() {
    Transaction transaction(*db_);
    db_->exec("DELETE FROM searches; DELETE FROM results;");
    transaction.commit();
}

bool HistoryStore::in_book(std::string_view word, const std::optional<std::string>& dict) {
    // No dictionary means an entry saved without one, not an entry of any dictionary as in latest.
    Statement query(*db_, "SELECT 1 FROM book WHERE folded = ?1 AND dict IS ?2");
    query.bind(1, fold_word(word)).bind(2, dict);
    return query.step();
}

void HistoryStore::add_to_book(const SearchRecord& record, std::string_view example) {
    Transaction transaction(*db_);
    // This overload opens no transaction of its own and so can run inside this one. If the insert
    // fails, the old entry comes back.
    remove_from_book(record.word, record.dict);
    Statement insert(*db_, "INSERT INTO book(added, word, folded, dict, rows, example) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, record.time).bind(2, record.word).bind(3, fold_word(record.word)).bind(4, record.dict);
    insert.bind_blob(5, pack_rows(record.rows)).bind(6, example).step();
    transaction.commit();
}

void HistoryStore::remove_from_book(std::string_view word, const std::optional<std::string>& dict) {
    Statement drop(*db_, "DELETE FROM book WHERE folded = ?1 AND dict IS ?2");
    drop.bind(1, fold_word(word)).bind(2, dict).step();
}

void HistoryStore::remove_from_book(const std::vector<std::int64_t>& ids) {
    // One transaction for the whole list, so a failure partway removes nothing. It also means that
    // this overload cannot be called inside another transaction.
    Transaction transaction(*db_);
    Statement drop(*db_, "DELETE FROM book WHERE id = ?1");
    for (const std::int64_t id : ids) {
        drop.bind(1, id).step();
        drop.reset();
    }
    transaction.commit();
}

std::vector<BookEntry> HistoryStore::book() {
    Statement query(*db_, "SELECT id, word, dict, added, rows, example FROM book ORDER BY id");
    std::vector<BookEntry> entries;
    while (query.step()) {
        // The values fill BookEntry by position, so the SELECT list, these indexes and the order
        // of its members must change together.
        entries.push_back({query.integer(0), query.text(1), query.optional_text(2), query.integer(3),
                           unpack_rows(query.blob(4)), query.text(5)});
    }
    return entries;
}

void HistoryStore::release_cache() { sqlite3_db_release_memory(db_->handle()); }

}  // namespace vokra

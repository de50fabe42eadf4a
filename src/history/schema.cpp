#include "history/schema.h"

#include <string>

#include "history/apostrophe_refold.h"
#include "history/glosses_fill.h"
#include "history/sqlite.h"
#include "history/word_pieces.h"
#include "history/words_fill.h"

namespace vokra {

namespace {

// searches: one row per shown result. Its rows live in results (packed, see row_codec.h), shared
// by repeated lookups that showed the same rows. folded is the word as the result key folds it (the completion and the
// answers without the network look it up); dict is NULL when no dictionary was selected.
// book: the word book, with its own copy of the rows shown when the word was marked.
void create_first_schema(Database& db, const UpgradeWatch&) {
    db.exec(R"sql(
        CREATE TABLE results(
            id INTEGER PRIMARY KEY,
            rows BLOB NOT NULL);
        CREATE TABLE searches(
            id INTEGER PRIMARY KEY,
            time INTEGER NOT NULL,
            word TEXT NOT NULL,
            folded TEXT NOT NULL,
            dict TEXT,
            engine TEXT NOT NULL,
            source INTEGER NOT NULL,
            result_id INTEGER NOT NULL REFERENCES results(id));
        CREATE INDEX searches_by_word ON searches(folded, dict);
        CREATE TABLE book(
            id INTEGER PRIMARY KEY,
            added INTEGER NOT NULL,
            word TEXT NOT NULL,
            folded TEXT NOT NULL,
            dict TEXT,
            rows BLOB NOT NULL);
        CREATE INDEX book_by_word ON book(folded, dict);
    )sql");
}

// words: one row per folded word with the id of its newest search, kept by triggers, so that a
// completion and a filtered list read distinct words newest first and stop early instead of
// reading every search. word_grams: each letter and each pair of neighbouring letters of a word,
// under the word's newest search (unique to the word), so that a filtered list reads only the
// words that hold a piece of the filter, newest first. letter_positions numbers the letters the
// triggers cut at: a word's first GRAM_LETTERS. The tables of a store that had searches already
// are filled before the triggers and the index exist (fill_words), and the index then made in
// one sort.
void add_words(Database& db, const UpgradeWatch& watch) {
    db.exec(R"sql(
        CREATE TABLE words(
            folded TEXT PRIMARY KEY,
            newest INTEGER NOT NULL) WITHOUT ROWID;
        CREATE TABLE word_grams(
            gram TEXT NOT NULL,
            newest INTEGER NOT NULL,
            PRIMARY KEY(gram, newest)) WITHOUT ROWID;
        CREATE TABLE letter_positions(k INTEGER PRIMARY KEY);
    )sql");
    db.exec(("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
             std::to_string(GRAM_LETTERS) + ") INSERT INTO letter_positions SELECT k FROM n")
                .c_str());
    fill_words(db, watch);
    db.exec(R"sql(
        CREATE INDEX words_by_newest ON words(newest);
        CREATE TRIGGER grams_on_word_insert AFTER INSERT ON words BEGIN
            INSERT INTO word_grams(gram, newest)
                SELECT substr(new.folded, k, 2), new.newest FROM letter_positions WHERE k < length(new.folded)
                UNION SELECT substr(new.folded, k, 1), new.newest FROM letter_positions WHERE k <= length(new.folded);
        END;
        CREATE TRIGGER grams_on_word_update AFTER UPDATE OF newest ON words BEGIN
            DELETE FROM word_grams WHERE newest = old.newest AND gram IN
                (SELECT substr(old.folded, k, 2) FROM letter_positions WHERE k < length(old.folded)
                 UNION SELECT substr(old.folded, k, 1) FROM letter_positions WHERE k <= length(old.folded));
            INSERT INTO word_grams(gram, newest)
                SELECT substr(new.folded, k, 2), new.newest FROM letter_positions WHERE k < length(new.folded)
                UNION SELECT substr(new.folded, k, 1), new.newest FROM letter_positions WHERE k <= length(new.folded);
        END;
        CREATE TRIGGER grams_on_word_delete AFTER DELETE ON words BEGIN
            DELETE FROM word_grams WHERE newest = old.newest AND gram IN
                (SELECT substr(old.folded, k, 2) FROM letter_positions WHERE k < length(old.folded)
                 UNION SELECT substr(old.folded, k, 1) FROM letter_positions WHERE k <= length(old.folded));
        END;
        CREATE TRIGGER words_on_insert AFTER INSERT ON searches BEGIN
            INSERT INTO words(folded, newest) VALUES (new.folded, new.id)
                ON CONFLICT(folded) DO UPDATE SET newest = max(newest, excluded.newest);
        END;
        CREATE TRIGGER words_on_delete AFTER DELETE ON searches BEGIN
            DELETE FROM words WHERE folded = old.folded
                AND NOT EXISTS (SELECT 1 FROM searches WHERE folded = old.folded);
            UPDATE words SET newest = (SELECT max(id) FROM searches WHERE folded = old.folded)
                WHERE folded = old.folded AND newest = old.id;
        END;
    )sql");
}

// glosses: the short Japanese gloss of each result that has one (gloss.h), so that a text's
// words get theirs in one query, through their newest search, without unpacking rows; kept by
// record() and, when a result goes, by a trigger. reading: the reading pane's last text and
// position, one row at most.
void add_glosses_and_reading(Database& db, const UpgradeWatch& watch) {
    db.exec(R"sql(
        CREATE TABLE glosses(
            result_id INTEGER PRIMARY KEY,
            gloss TEXT NOT NULL);
        CREATE TABLE reading(
            id INTEGER PRIMARY KEY CHECK (id = 1),
            text TEXT NOT NULL,
            position INTEGER NOT NULL);
    )sql");
    fill_glosses(db, watch);
    db.exec(R"sql(
        CREATE TRIGGER glosses_on_result_delete AFTER DELETE ON results BEGIN
            DELETE FROM glosses WHERE result_id = old.id;
        END;
    )sql");
}

// The sentence that a word of the book came from, for the flash cards' third field. Adding a
// column rewrites nothing, however large the file.
void add_book_examples(Database& db, const UpgradeWatch&) {
    db.exec("ALTER TABLE book ADD COLUMN example TEXT NOT NULL DEFAULT ''");
}

const Migration MIGRATIONS[] = {create_first_schema, add_words, add_glosses_and_reading, refold_apostrophes,
                                add_book_examples};

// The progress of one of `count` steps as a share of the whole upgrade, each percent once.
class StepShare {
public:
    StepShare(const UpgradeWatch& watch, int count) : watch_(watch), count_(count) {}

    UpgradeWatch of_step(int index) {
        if (!watch_.progress) return watch_;
        return {[this, index](int percent) {
                    const int whole = (index * 100 + percent) / count_;
                    if (whole <= said_) return;
                    said_ = whole;
                    watch_.progress(whole);
                },
                watch_.stop};
    }

private:
    const UpgradeWatch& watch_;
    const int count_;
    int said_ = -1;
};

}  // namespace

std::span<const Migration> migrations() { return MIGRATIONS; }
int schema_version() { return static_cast<int>(migrations().size()); }

int stored_version(Database& db) {
    Statement query(db, "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

int migrate(Database& db, std::span<const Migration> steps, const UpgradeWatch& watch) {
    const int target = static_cast<int>(steps.size());
    const int found = stored_version(db);
    if (found >= target) return found;
    const UpgradeWatch quiet{nullptr, watch.stop};
    StepShare share(found > 0 ? watch : quiet, target - found);
    for (;;) {
        // The version is read again under the write lock: another process that is creating or
        // migrating the same file at this moment may have taken this step already.
        Transaction transaction(db);
        const int version = stored_version(db);
        if (version >= target) return found;
        const UpgradeWatch step_watch = share.of_step(version - found);
        steps[static_cast<std::size_t>(version)](db, step_watch);
        // A step that tells no progress of its own has still done its share.
        if (step_watch.progress) step_watch.progress(100);
        // PRAGMA takes no bound parameters; the value is our own integer.
        db.exec(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        transaction.commit();
    }
}

}  // namespace vokra

#include "history/schema.h"

#include <string>

#include "history/sqlite.h"

namespace vokra {

namespace {

// searches: one row per shown result. Its rows live in results (packed, see row_codec.h), shared
// by repeated lookups that showed the same rows. folded is the word as the result key folds it (the completion and the
// answers without the network look it up); dict is NULL when no dictionary was selected.
// book: the word book, with its own copy of the rows shown when the word was marked.
void create_first_schema(Database& db) {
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

const Migration MIGRATIONS[] = {create_first_schema};

}  // namespace

std::span<const Migration> migrations() { return MIGRATIONS; }
int schema_version() { return static_cast<int>(migrations().size()); }

int stored_version(Database& db) {
    Statement query(db, "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

void migrate(Database& db, std::span<const Migration> steps) {
    const int target = static_cast<int>(steps.size());
    if (stored_version(db) >= target) return;
    for (;;) {
        // The version is read again under the write lock: another process that is creating or
        // migrating the same file at this moment may have taken this step already.
        Transaction transaction(db);
        const int version = stored_version(db);
        if (version >= target) return;
        steps[static_cast<std::size_t>(version)](db);
        // PRAGMA takes no bound parameters; the value is our own integer.
        db.exec(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        transaction.commit();
    }
}

}  // namespace vokra

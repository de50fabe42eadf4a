#include "history/words_fill.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "history/sqlite.h"
#include "history/upgrade_look.h"
#include "history/word_pieces.h"

namespace vokra {

namespace {

// The share of the whole upgrade that reading the words takes; sorting their pieces the rest.
constexpr int WORDS_PERCENT = 50;

std::int64_t count_of(Database& db, const char* sql) {
    Statement count(db, sql);
    return count.step() ? count.integer(0) : 0;
}

// Writes pieces into temp.pieces PIECES_PER_INSERT rows to a statement, in the order they come:
// a statement per row took half as long again.
class PieceWriter {
public:
    explicit PieceWriter(Database& db) : db_(db), full_(db, insert_sql(PIECES_PER_INSERT).c_str()) {}

    void add(std::string piece, std::int64_t newest) {
        held_.emplace_back(std::move(piece), newest);
        ++written_;
        if (held_.size() == PIECES_PER_INSERT) write(full_);
    }
    // Gives how many pieces were written.
    std::int64_t finish() {
        if (!held_.empty()) {
            Statement rest(db_, insert_sql(held_.size()).c_str());
            write(rest);
        }
        return written_;
    }

private:
    static constexpr std::size_t PIECES_PER_INSERT = 64;

    static std::string insert_sql(std::size_t rows) {
        std::string sql = "INSERT INTO temp.pieces(gram, newest) VALUES (?, ?)";
        for (std::size_t i = 1; i < rows; ++i) sql += ", (?, ?)";
        return sql;
    }
    void write(Statement& insert) {
        int parameter = 0;
        for (const auto& [piece, newest] : held_) {
            insert.bind(++parameter, piece);
            insert.bind(++parameter, newest);
        }
        insert.step();
        insert.reset();
        held_.clear();
    }

    Database& db_;
    Statement full_;
    std::vector<std::pair<std::string, std::int64_t>> held_;
    std::int64_t written_ = 0;
};

// The words in the order of their key, each with its newest search; its pieces go to
// temp.pieces. Gives how many pieces there are.
std::int64_t add_words(Database& db, UpgradeLook& look) {
    const std::int64_t searches = count_of(db, "SELECT count(*) FROM searches");
    Statement words(db, "SELECT folded, max(id), count(*) FROM searches GROUP BY folded");
    Statement add_word(db, "INSERT INTO words(folded, newest) VALUES (?1, ?2)");
    PieceWriter pieces(db);
    std::int64_t read = 0;
    while (words.step()) {
        const std::string folded = words.text(0);
        const std::int64_t newest = words.integer(1);
        add_word.bind(1, folded).bind(2, newest).step();
        add_word.reset();
        for (std::string& piece : word_pieces(folded)) pieces.add(std::move(piece), newest);
        read += words.integer(2);
        look.row(read, searches, 0, WORDS_PERCENT);
    }
    return pieces.finish();
}

// The steps of the virtual machine that the sorted copy of one piece into word_grams takes,
// into the sorter and out of it (measured with SQLite 3.40; only the progress shown uses it).
constexpr std::int64_t STEPS_PER_PIECE = 23;

}  // namespace

void fill_words(Database& db, const UpgradeWatch& watch) {
    UpgradeLook look(watch);
    look.say(0);
    const std::function<bool()> stop = [&look] { return look.stop(); };
    const StopHook hook(db, stop);
    db.exec("CREATE TEMP TABLE pieces(gram TEXT NOT NULL, newest INTEGER NOT NULL)");
    const std::int64_t pieces = add_words(db, look);
    // One statement sorts the pieces and writes them in the order of their key, at some twice the
    // speed of a loop of single inserts; the hook tells its progress and stops it. Helper threads
    // sort the sorter's runs meanwhile. A failure closes the connection, and the setting with it.
    look.expect_steps(pieces * STEPS_PER_PIECE, WORDS_PERCENT, 100);
    db.exec("PRAGMA threads = 4");
    db.exec("INSERT INTO word_grams(gram, newest) SELECT gram, newest FROM temp.pieces ORDER BY gram, newest");
    db.exec("PRAGMA threads = 0");
    db.exec("DROP TABLE temp.pieces");
    look.say(100);
}

}  // namespace vokra

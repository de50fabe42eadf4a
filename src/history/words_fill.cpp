#include "history/words_fill.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "history/sqlite.h"
#include "history/word_pieces.h"

namespace vokra {

namespace {

// The share of the whole upgrade that reading the words takes; sorting their pieces the rest.
constexpr int WORDS_PERCENT = 50;

// Says each whole percent once and asks whether to stop: between the rows of a loop, and from
// the hook during the one long statement.
class Look {
public:
    explicit Look(const UpgradeWatch& watch) : watch_(watch) {}

    // `done` of `total` rows of the part that spans percents [from, to). Asked at every row: a
    // row may hold a word of megabytes.
    void row(std::int64_t done, std::int64_t total, int from, int to) {
        if (watch_.stop && watch_.stop()) throw StoreError("the upgrade was stopped", SQLITE_INTERRUPT);
        say(from + static_cast<int>((to - from) * done / std::max<std::int64_t>(total, 1)));
    }
    // The next long statement takes about `steps` steps of the virtual machine, spanning percents
    // [from, to).
    void expect_steps(std::int64_t steps, int from, int to) {
        steps_ = std::max<std::int64_t>(steps, 1);
        taken_ = 0;
        from_ = from;
        to_ = to;
    }
    // The hook's question: true to stop.
    bool stop() {
        taken_ += STOP_HOOK_STEPS;
        say(from_ + static_cast<int>((to_ - from_) * std::min(taken_, steps_) / steps_));
        return watch_.stop && watch_.stop();
    }
    void say(int percent) {
        if (percent <= said_) return;
        said_ = percent;
        if (watch_.progress) watch_.progress(percent);
    }

private:
    const UpgradeWatch& watch_;
    int said_ = -1;
    std::int64_t steps_ = 1;
    std::int64_t taken_ = 0;
    int from_ = 0;
    int to_ = 0;
};

std::int64_t count_of(Database& db, const char* sql) {
    Statement count(db, sql);
    return count.step() ? count.integer(0) : 0;
}

// The words in the order of their key, each with its newest search; its pieces go to
// temp.pieces, in the order they come. Gives how many pieces there are.
std::int64_t add_words(Database& db, Look& look) {
    const std::int64_t searches = count_of(db, "SELECT count(*) FROM searches");
    Statement words(db, "SELECT folded, max(id), count(*) FROM searches GROUP BY folded");
    Statement add_word(db, "INSERT INTO words(folded, newest) VALUES (?1, ?2)");
    Statement add_piece(db, "INSERT INTO temp.pieces(gram, newest) VALUES (?1, ?2)");
    std::int64_t read = 0;
    std::int64_t pieces = 0;
    while (words.step()) {
        const std::string folded = words.text(0);
        const std::int64_t newest = words.integer(1);
        add_word.bind(1, folded).bind(2, newest).step();
        add_word.reset();
        for (const std::string& piece : word_pieces(folded)) {
            add_piece.bind(1, piece).bind(2, newest).step();
            add_piece.reset();
            ++pieces;
        }
        read += words.integer(2);
        look.row(read, searches, 0, WORDS_PERCENT);
    }
    return pieces;
}

// The steps of the virtual machine that the sorted copy of one piece into word_grams takes,
// into the sorter and out of it (measured with SQLite 3.40; only the progress shown uses it).
constexpr std::int64_t STEPS_PER_PIECE = 23;

}  // namespace

void fill_words(Database& db, const UpgradeWatch& watch) {
    Look look(watch);
    look.say(0);
    const std::function<bool()> stop = [&look] { return look.stop(); };
    const StopHook hook(db, stop);
    db.exec("CREATE TEMP TABLE pieces(gram TEXT NOT NULL, newest INTEGER NOT NULL)");
    const std::int64_t pieces = add_words(db, look);
    // One statement sorts the pieces and writes them in the order of their key, at some twice the
    // speed of a loop of single inserts; the hook tells its progress and stops it.
    look.expect_steps(pieces * STEPS_PER_PIECE, WORDS_PERCENT, 100);
    db.exec("INSERT INTO word_grams(gram, newest) SELECT gram, newest FROM temp.pieces ORDER BY gram, newest");
    db.exec("DROP TABLE temp.pieces");
    look.say(100);
}

}  // namespace vokra

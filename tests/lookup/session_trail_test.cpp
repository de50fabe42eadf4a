#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "history/row_codec.h"
#include "lookup/first_screen.h"
#include "lookup/session_trail.h"

namespace vokra {
namespace {

Visit visit(const std::string& word, std::int64_t time = 0) {
    auto rows = std::make_shared<const std::vector<ResultRow>>(
        std::vector<ResultRow>{{"body", {{false, word + " "}, {true, "訳"}}}});
    return {word, std::string("en-uk"), "en-uk|" + word, time, rows};
}

// The word of a visit, "" for none, so that a failed step reads plainly in the output.
std::string word_of(const Visit* v) { return v ? v->word : std::string(); }

class SessionTrailTest : public ::testing::Test {
protected:
    void push_all(std::initializer_list<const char*> words) {
        for (const char* w : words) trail_.push(visit(w));
    }
    SessionTrail trail_;
};

TEST_F(SessionTrailTest, AnEmptyTrailHasNoCurrentAndGoesNowhere) {
    EXPECT_EQ(trail_.current(), nullptr);
    EXPECT_FALSE(trail_.can_go_back());
    EXPECT_FALSE(trail_.can_go_forward());
    EXPECT_EQ(trail_.back(), nullptr);
    EXPECT_EQ(trail_.forward(), nullptr);
    EXPECT_EQ(trail_.current(), nullptr);
}

TEST_F(SessionTrailTest, OneVisitIsCurrentWithNothingEitherSide) {
    trail_.push(visit("хата", 42));
    ASSERT_NE(trail_.current(), nullptr);
    EXPECT_EQ(trail_.current()->word, "хата");
    EXPECT_EQ(trail_.current()->key, "en-uk|хата");
    EXPECT_EQ(trail_.current()->time, 42);
    EXPECT_FALSE(trail_.can_go_back());
    EXPECT_FALSE(trail_.can_go_forward());
    EXPECT_EQ(trail_.back(), nullptr);
    EXPECT_EQ(trail_.forward(), nullptr);
    EXPECT_EQ(word_of(trail_.current()), "хата") << "a refused step stays where it was";
}

TEST_F(SessionTrailTest, BackAndForwardWalkTheVisitsInOrderAndStopAtTheEnds) {
    push_all({"a", "b", "c"});
    EXPECT_EQ(word_of(trail_.current()), "c");
    EXPECT_TRUE(trail_.can_go_back());
    EXPECT_FALSE(trail_.can_go_forward());

    EXPECT_EQ(word_of(trail_.back()), "b");
    EXPECT_TRUE(trail_.can_go_back());
    EXPECT_TRUE(trail_.can_go_forward());
    EXPECT_EQ(word_of(trail_.back()), "a");
    EXPECT_FALSE(trail_.can_go_back());
    EXPECT_TRUE(trail_.can_go_forward());
    EXPECT_EQ(trail_.back(), nullptr);
    EXPECT_EQ(word_of(trail_.current()), "a");

    EXPECT_EQ(word_of(trail_.forward()), "b");
    EXPECT_EQ(word_of(trail_.forward()), "c");
    EXPECT_EQ(trail_.forward(), nullptr);
    EXPECT_EQ(word_of(trail_.current()), "c");
    EXPECT_FALSE(trail_.can_go_forward());
}

TEST_F(SessionTrailTest, TheStepGivesTheCurrentVisitWithItsRows) {
    push_all({"a", "b"});
    const Visit* moved = trail_.back();
    EXPECT_EQ(moved, trail_.current());
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->rows, nullptr);
    EXPECT_EQ(*moved->rows, (std::vector<ResultRow>{{"body", {{false, "a "}, {true, "訳"}}}}));
    EXPECT_EQ(moved->dict, std::optional<std::string>("en-uk"));
}

TEST_F(SessionTrailTest, AVisitAfterGoingBackDropsTheForwardPart) {
    push_all({"a", "b", "c", "d"});
    trail_.back();
    trail_.back();  // at "b"; "c" and "d" are ahead
    trail_.push(visit("x"));
    EXPECT_EQ(word_of(trail_.current()), "x");
    EXPECT_FALSE(trail_.can_go_forward()) << "nothing of what was ahead is left";
    EXPECT_EQ(trail_.forward(), nullptr);
    EXPECT_EQ(word_of(trail_.back()), "b");
    EXPECT_EQ(word_of(trail_.back()), "a");
    EXPECT_EQ(trail_.back(), nullptr);
    EXPECT_EQ(word_of(trail_.forward()), "b");
    EXPECT_EQ(word_of(trail_.forward()), "x");
    EXPECT_EQ(trail_.forward(), nullptr);
}

TEST_F(SessionTrailTest, AVisitAtTheFirstEntryKeepsOnlyThatEntryBehindIt) {
    push_all({"a", "b", "c"});
    trail_.back();
    trail_.back();
    trail_.push(visit("y"));
    EXPECT_EQ(word_of(trail_.back()), "a");
    EXPECT_FALSE(trail_.can_go_back());
    EXPECT_EQ(word_of(trail_.forward()), "y");
    EXPECT_FALSE(trail_.can_go_forward());
}

TEST_F(SessionTrailTest, TheSameWordTwiceIsTwoVisits) {
    push_all({"a", "a"});
    EXPECT_TRUE(trail_.can_go_back());
    EXPECT_EQ(word_of(trail_.back()), "a");
    EXPECT_EQ(trail_.back(), nullptr);
}

TEST_F(SessionTrailTest, ALongTrailOfStoredVisitsKeepsEveryVisit) {
    for (int i = 0; i < 500; ++i) trail_.stored(trail_.push(visit(std::to_string(i))), i + 1);
    int steps = 0;
    while (trail_.back()) ++steps;
    EXPECT_EQ(steps, 499);
    EXPECT_EQ(word_of(trail_.current()), "0");
}

TEST(NowSeconds, IsTheSystemClockInWholeSeconds) {
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t now = now_seconds();
    const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

Visit visit_of(const std::string& word) {
    return {word, "en-uk", word, 1, std::make_shared<const std::vector<ResultRow>>(std::vector<ResultRow>{{"head", {{false, word}}}})};
}

// The words from the start of the trail, and which of them have rows; the trail is left at its end.
std::vector<std::string> walk(SessionTrail& trail) {
    while (trail.back()) {
    }
    std::vector<std::string> out;
    for (const Visit* visit = trail.current(); visit; visit = trail.forward()) out.push_back(visit->word + (visit->rows ? "+" : ""));
    return out;
}

// Stored visits let their rows go once they are neither current nor just left, and hold the
// rows loaded for them.
TEST(SessionTrail, KeepsRowsOnlyOfTheCurrentAndTheLastVisitOnceTheStoreHoldsThem) {
    SessionTrail trail;
    const std::uint64_t a = trail.push(visit_of("a"));
    const std::uint64_t b = trail.push(visit_of("b"));
    EXPECT_NE(a, b);
    trail.stored(a, 11);
    EXPECT_TRUE(trail.back()->rows) << "just left";
    trail.forward();
    trail.stored(b, 12);
    trail.stored(trail.push(visit_of("c")), 13);
    EXPECT_TRUE(trail.current()->rows) << "the current visit keeps its rows";
    // Walked back to a and forward again: b was left each time, c was left once, two steps ago.
    EXPECT_EQ(walk(trail), (std::vector<std::string>{"a", "b+", "c"}));
    trail.back();
    const Visit* back = trail.back();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->rows) << "a, stored and not just left";
    EXPECT_EQ(back->stored_id, 11);
    const auto loaded = std::make_shared<const std::vector<ResultRow>>(std::vector<ResultRow>{{"body", {{true, "あ"}}}});
    EXPECT_FALSE(trail.hold(b, loaded)) << "not the current visit";
    EXPECT_EQ(back->serial, a);
    EXPECT_FALSE(trail.hold(a, nullptr));
    ASSERT_TRUE(trail.hold(a, loaded));
    EXPECT_EQ(trail.current()->rows, loaded);
    ASSERT_TRUE(trail.forward());
    ASSERT_TRUE(trail.forward());
    trail.back();
    EXPECT_FALSE(trail.back()->rows) << "a, let go again";
}

Visit long_visit(const std::string& word, std::size_t rows) {
    std::vector<ResultRow> all;
    for (std::size_t i = 0; i < rows; ++i) all.push_back({"body", {{false, word + std::to_string(i)}}});
    return {word, "en-uk", word, 1, std::make_shared<const std::vector<ResultRow>>(std::move(all))};
}

std::vector<ResultRow> first_screen_of(const Visit& visit) {
    return {visit.rows->begin(), visit.rows->begin() + static_cast<std::ptrdiff_t>(FIRST_SCREEN_ROWS)};
}

// Every stored long result keeps its first screen, packed, however far behind it is, and keeps
// it while its rows are held again; a short one keeps nothing once a step further behind.
TEST(SessionTrail, EveryStoredLongResultKeepsItsFirstScreenAtAnyDistance) {
    std::vector<std::shared_ptr<const std::vector<ResultRow>>> released;
    SessionTrail trail(SessionTrail::KEPT_UNSTORED, [&](SessionTrail::Released rows) {
        for (auto& held : rows) released.push_back(std::move(held));
    });
    std::vector<Visit> pushed;
    for (const char* word : {"long0", "short", "long1", "long2", "long3"}) {
        const bool few = std::string(word) == "short";
        pushed.push_back(long_visit(word, few ? 2 * FIRST_SCREEN_ROWS : 2 * FIRST_SCREEN_ROWS + 1));
        const std::uint64_t serial = trail.push(pushed.back());
        EXPECT_TRUE(trail.current()->rows) << "not stored yet: the rows are all there is";
        trail.stored(serial, static_cast<std::int64_t>(pushed.size()));
    }
    EXPECT_EQ(released.size(), 4u) << "every visit behind the current one, the store holding it";
    for (std::size_t i = pushed.size() - 1; i-- > 0;) {
        const Visit* back = trail.back();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->word, pushed[i].word);
        EXPECT_FALSE(back->rows);
        if (back->word == "short") {
            EXPECT_FALSE(back->beginning) << "few rows: the store reads them as soon";
            continue;
        }
        ASSERT_TRUE(back->beginning) << back->word;
        EXPECT_EQ(unpack_rows(*back->beginning), first_screen_of(pushed[i])) << back->word;
        EXPECT_LT(back->beginning->capacity(), 2 * back->beginning->size()) << "held in no more than its bytes";
    }
    const PackedBeginning kept = trail.current()->beginning;
    ASSERT_TRUE(trail.hold(trail.current()->serial, pushed.front().rows));
    EXPECT_EQ(trail.current()->beginning, kept) << "kept while the whole is held again";
    trail.forward();
    EXPECT_EQ(trail.back()->beginning, kept) << "not packed again";
}

// The beginnings together stay within the budget, the newest visits' kept first.
TEST(SessionTrail, KeepsTheNewestBeginningsThatFitInTheBudget) {
    std::vector<Visit> pushed;
    for (int i = 0; i < 5; ++i) pushed.push_back(long_visit("long" + std::to_string(i), 3 * FIRST_SCREEN_ROWS));
    const auto packed_size = [&](std::size_t i) { return pack_rows(first_screen_of(pushed[i])).size(); };
    // Room for the three newest, and not for a fourth.
    const std::size_t budget = packed_size(4) + packed_size(3) + packed_size(2) + packed_size(1) - 1;
    SessionTrail trail(SessionTrail::KEPT_UNSTORED, {}, budget);
    pushed.push_back(long_visit("short", FIRST_SCREEN_ROWS));
    for (std::size_t i = 0; i < pushed.size(); ++i) {
        trail.stored(trail.push(pushed[i]), static_cast<std::int64_t>(i + 1));
    }
    std::vector<bool> kept;
    while (const Visit* back = trail.back()) kept.insert(kept.begin(), static_cast<bool>(back->beginning));
    EXPECT_EQ(kept, (std::vector<bool>{false, false, true, true, true}));
}

TEST(SessionTrail, ANewVisitCutsThePartAhead) {
    SessionTrail trail;
    for (const char* word : {"a", "b", "c"}) trail.push(visit_of(word));
    trail.back();
    trail.push(visit_of("d"));
    EXPECT_FALSE(trail.can_go_forward());
    EXPECT_EQ(walk(trail), (std::vector<std::string>{"a+", "b+", "d+"}));
    EXPECT_FALSE(trail.forward());
}

// Without the store, only the newest visits stay, each with its rows; stored ones stay too.
TEST(SessionTrail, KeepsAtMostTheNewestUnstoredVisits) {
    SessionTrail trail(3);
    trail.stored(trail.push(visit_of("s")), 1);
    for (const char* word : {"a", "b", "c", "d", "e"}) trail.push(visit_of(word));
    EXPECT_EQ(trail.size(), 4u);
    EXPECT_EQ(walk(trail), (std::vector<std::string>{"s", "c+", "d+", "e+"}));
    trail.back();
    trail.back();
    trail.back();
    trail.push(visit_of("f"));  // from s: c, d and e are cut
    EXPECT_EQ(walk(trail), (std::vector<std::string>{"s", "f+"}));
}

// What the trail lets go reaches its release, and nothing it still holds: the rows of a visit
// the store holds once it is two steps behind, those of a forward part cut by a new visit, and
// those of an unstored visit that leaves the trail.
TEST(SessionTrail, HandsTheRowsItLetsGoToItsRelease) {
    std::vector<std::shared_ptr<const std::vector<ResultRow>>> released;
    SessionTrail trail(1, [&](SessionTrail::Released rows) {
        for (auto& held : rows) released.push_back(std::move(held));
    });
    const Visit first = visit("перший");
    trail.stored(trail.push(first), 1);
    trail.stored(trail.push(visit("другий")), 2);
    EXPECT_TRUE(released.empty());
    trail.stored(trail.push(visit("третій")), 3);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], first.rows);

    trail.back();
    trail.back();
    const std::size_t before_cut = released.size();
    trail.push(visit("новий"));  // cuts "другий" and "третій"
    EXPECT_GT(released.size(), before_cut);
    for (const auto& held : released) EXPECT_TRUE(held);

    const Visit unstored = visit("незбережений");
    trail.push(unstored);
    trail.push(visit("ще один"));  // one unstored visit is kept: the older one leaves
    EXPECT_EQ(released.back(), unstored.rows);
}

}  // namespace
}  // namespace vokra

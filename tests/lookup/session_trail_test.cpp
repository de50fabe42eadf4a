#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// A long result just left keeps its first screen only, the store holding the whole; a step
// further, or the rows loaded for it, and that goes too.
TEST(SessionTrail, ALongResultJustLeftKeepsOnlyItsFirstScreen) {
    std::vector<std::shared_ptr<const std::vector<ResultRow>>> released;
    SessionTrail trail(SessionTrail::KEPT_UNSTORED, [&](SessionTrail::Released rows) {
        for (auto& held : rows) released.push_back(std::move(held));
    });
    const Visit longest = long_visit("long", 2 * FIRST_SCREEN_ROWS + 1);
    const Visit shortest = long_visit("short", 2 * FIRST_SCREEN_ROWS);
    const std::uint64_t long_serial = trail.push(longest);
    trail.push(shortest);
    EXPECT_TRUE(released.empty()) << "not stored yet: the rows are all there is";
    trail.stored(long_serial, 1);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], longest.rows);

    const Visit* back = trail.back();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->rows);
    ASSERT_TRUE(back->beginning);
    EXPECT_EQ(*back->beginning, std::vector<ResultRow>(longest.rows->begin(), longest.rows->begin() + FIRST_SCREEN_ROWS));
    ASSERT_TRUE(trail.hold(long_serial, longest.rows));
    EXPECT_FALSE(trail.current()->beginning) << "the whole is held again";

    trail.stored(trail.forward()->serial, 2);
    trail.stored(trail.push(long_visit("next", 10)), 3);
    // "short" is just left: few rows, kept whole; "long" is two steps behind: nothing kept.
    const Visit* left = trail.back();
    EXPECT_EQ(left->rows, shortest.rows);
    EXPECT_FALSE(left->beginning);
    left = trail.back();
    EXPECT_EQ(left->word, "long");
    EXPECT_FALSE(left->rows);
    EXPECT_FALSE(left->beginning) << "left two steps before";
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

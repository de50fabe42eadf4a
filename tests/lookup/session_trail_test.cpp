#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lookup/session_trail.h"

namespace vokra {
namespace {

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

}  // namespace
}  // namespace vokra

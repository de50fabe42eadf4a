// The reading view's lines: where they break, what stays together, and a line narrower than a
// character. Every code point is 10 pixels wide here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/view/reading_layout.h"
#include "core/utf8.h"

namespace vokra {
namespace {

// A plan of words (true) and plain stretches, each word a word of its own.
ReadingPlan plan_of(const std::vector<std::pair<std::string, bool>>& parts) {
    ReadingPlan plan;
    for (const auto& [text, is_word] : parts) {
        const std::size_t begin = plan.text.size();
        plan.text += text;
        plan.runs.push_back({{begin, plan.text.size()}, is_word, is_word ? plan.words.size() : 0, 0});
        if (is_word) plan.words.push_back({text, {}});
    }
    plan.sentences.push_back({0, plan.text.size()});
    return plan;
}

int ten_per_character(std::string_view text) {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size(); width += 10) next_code_point(text, pos);
    return width;
}

// The text of each line, its pieces parted by "|".
std::vector<std::string> lines_of(const ReadingPlan& plan, const ReadingLines& lines) {
    std::vector<std::string> texts(lines.lines);
    for (const PlacedPiece& piece : lines.pieces) {
        std::string& line = texts.at(piece.line);
        if (!line.empty()) line += "|";
        line += plan.text.substr(piece.span.begin, piece.span.end - piece.span.begin);
    }
    return texts;
}

struct LayoutCase {
    const char* name;
    std::vector<std::pair<std::string, bool>> parts;
    int width;
    std::vector<std::string> lines;
};

class ReadingLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReadingLayout, LinesBreakWhereTheyShould) {
    const LayoutCase& c = GetParam();
    const ReadingPlan plan = plan_of(c.parts);
    const ReadingLines lines = lay_out_reading(plan, {ten_per_character, [](std::size_t) { return 0; }}, c.width);
    EXPECT_EQ(lines_of(plan, lines), c.lines);
    for (const PlacedPiece& piece : lines.pieces) EXPECT_LE(piece.x + piece.width, std::max(c.width, piece.width));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingLayout,
    ::testing::Values(
        LayoutCase{"AtWhiteSpace", {{"один", true}, {" ", false}, {"два", true}, {" ", false}, {"три", true}}, 75,
                   {"один", "два|три"}},
        LayoutCase{"APunctuationMarkStaysWithItsWord", {{"кіт", true}, {", ", false}, {"пес", true}}, 45,
                   {"кіт|,", "пес"}},
        LayoutCase{"LineFeedsEndLinesAndTwoLeaveABlankOne", {{"кіт", true}, {"\n\n", false}, {"пес", true}}, 500,
                   {"кіт", "", "пес"}},
        LayoutCase{"SpacesAtALinesStartAreNotDrawn", {{"кіт", true}, {"\n   ", false}, {"пес", true}}, 500,
                   {"кіт", "пес"}},
        LayoutCase{"ALongStretchBreaksBetweenCharacters", {{"абвгдеєжзи", false}}, 40, {"абвг", "деєж", "зи"}},
        LayoutCase{"ALineNarrowerThanACharacterHoldsOneCharacter", {{"абв", true}}, 5, {"а", "б", "в"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A gloss wider than its word widens the word's place, so that the gloss above it has the room.
TEST(ReadingLayoutGloss, AWideGlossWidensItsWord) {
    const ReadingPlan plan = plan_of({{"кіт", true}, {" ", false}, {"пес", true}});
    const ReadingLines lines =
        lay_out_reading(plan, {ten_per_character, [](std::size_t word) { return word == 0 ? 60 : 0; }}, 500);
    ASSERT_EQ(lines.pieces.size(), 2u);
    EXPECT_EQ(lines.pieces[0].width, 60);
    EXPECT_EQ(lines.pieces[1].x, 70);
}

// A whole text's worth of one unbroken stretch: every character placed, in linear time.
TEST(ReadingLayoutGloss, FiftyThousandCharactersWithoutASpaceAreAllPlaced) {
    std::string text;
    for (int i = 0; i < 50'000; ++i) text += "ж";
    const ReadingPlan plan = plan_of({{text, false}});
    const ReadingLines lines = lay_out_reading(plan, {ten_per_character, [](std::size_t) { return 0; }}, 1000);
    EXPECT_EQ(lines.lines, 500u);
    EXPECT_EQ(lines.pieces.back().span.end, text.size());
}

}  // namespace
}  // namespace vokra

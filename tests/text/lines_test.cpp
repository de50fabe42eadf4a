#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "text/lines.h"

namespace vokra {
namespace {

std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(VOKRA_FIXTURES) + "/fixtures/lines/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The expected lines are stored as a JSON list of [kind, text] pairs.
std::vector<PageLine> expected_lines(const std::string& name) {
    std::vector<PageLine> lines;
    for (const auto& pair : nlohmann::json::parse(read_fixture(name + ".json"))) {
        lines.push_back(PageLine{pair.at(0).get<std::string>(), pair.at(1).get<std::string>()});
    }
    return lines;
}

class ExtractLines : public testing::TestWithParam<std::string> {};

TEST_P(ExtractLines, GivesTheFixturesLines) {
    const std::string& name = GetParam();
    EXPECT_EQ(extract_lines(read_fixture(name + ".html")), expected_lines(name));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ExtractLines,
                         testing::Values("root_block_system_main", "root_blank_candidate", "root_body",
                                         "root_blank_page", "root_is_heading", "direct_text", "noise_tokens",
                                         "removed_elements", "table_cells", "headings", "whitespace", "notices",
                                         "result_page",
                                         // Broken markup found by fuzzing, as the HTML standard reads it.
                                         "end_tag_without_name", "unfinished_tag_at_end", "table_text_at_end",
                                         "nul_before_broken_character", "overlapping_copy_in_text_merge"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ExtractLinesInput, EmptyAndTextOnlyPages) {
    EXPECT_TRUE(extract_lines("").empty());
    EXPECT_TRUE(extract_lines(" \n\t").empty());
    EXPECT_EQ(extract_lines("plain <b>text</b>"), (std::vector<PageLine>{{"text", "plain text"}}));
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times) + 16);
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(ExtractLinesInput, DeeplyNestedInlineElements) {
    const auto lines = extract_lines(repeated("<b>", 200000) + "deep" + repeated("</b>", 10) + "er");
    EXPECT_EQ(lines, (std::vector<PageLine>{{"text", "deeper"}}));
}

// Half a million levels of an element that the parser nests in linear time: nothing recurses
// per level, in the parse, the walks or the clean-up.
TEST(ExtractLinesInput, HalfAMillionLevels) {
    const auto lines = extract_lines("<body>" + repeated("<span>", 500000) + "deep" + repeated("</span>", 3) + "er");
    EXPECT_EQ(lines, (std::vector<PageLine>{{"text", "deeper"}}));
}

TEST(ExtractLinesInput, DeeplyNestedBlocks) {
    // Each object is a scope boundary, which keeps the parser from searching the whole stack at
    // every div: 200,000 levels with a block at every other one.
    const auto lines = extract_lines(repeated("<div><object>", 100000) + "deep<p>est</p>");
    EXPECT_EQ(lines, (std::vector<PageLine>{{"text", "deep"}, {"text", "est"}}));
}

}  // namespace
}  // namespace vokra

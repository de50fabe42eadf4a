/*
 * Checks the white space test and the trimming functions built around it. A table of ranges is the
 * reference for every code point, and a table of texts gives the expected result of trimming left,
 * right and both ends. The same texts run through the UTF-8 functions and the code point ones, so
 * the two forms must agree.
 */
#include "core/whitespace.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"

namespace vokra {
namespace {

// The system's white space, range by range.
const std::vector<std::pair<char32_t, char32_t>> WHITE_SPACE = {
    {0x09, 0x0D},     {0x1C, 0x1F},     {0x20, 0x20},     {0x85, 0x85},     {0xA0, 0xA0},     {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

// Both ends of a range belong to it, so a single character is listed as a range with equal ends.
bool listed(char32_t c) {
    for (const auto& [first, last] : WHITE_SPACE) {
        if (c >= first && c <= last) return true;
    }
    return false;
}

TEST(WhiteSpace, IsExactlyTheListedSet) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Only a mismatch is reported, which keeps over a million passing comparisons out of the
        // test framework.
        if (is_white_space(c) != listed(c)) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// Characters that other definitions of white space include or that look blank.
TEST(WhiteSpace, LookalikesAreNotWhiteSpace) {
    for (char32_t c : {0x08, 0x0E, 0x1B, 0x21, 0x84, 0x86, 0x9F, 0xAD, 0x180E, 0x200B, 0x200C, 0x200D, 0x2060, 0x2800,
                       0x3164, 0xFEFF, 0xFFFD}) {
        EXPECT_FALSE(is_white_space(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    for (char32_t c : {0x85, 0x3000, 0xA0, 0x1680, 0x202F, 0x205F, 0x2028, 0x1F}) {
        EXPECT_TRUE(is_white_space(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

struct TrimCase {
    std::string text;
    std::string left;
    std::string right;
    std::string both;
};

// Right trimming has to recognise whole characters from the end: in "x\xC2\xA0" both bytes go
// together as U+00A0, while a lone A0 or C2 stays.
const std::vector<TrimCase> TRIM_CASES = {
    {"", "", "", ""},
    {"a", "a", "a", "a"},
    {"  a b  ", "a b  ", "  a b", "a b"},
    {"\t\n\v\f\r x \x1C\x1D\x1E\x1F", "x \x1C\x1D\x1E\x1F", "\t\n\v\f\r x", "x"},
    {"\u3000слово\u0085", "слово\u0085", "\u3000слово", "слово"},
    {"\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205Fé", "é", "\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205Fé",
     "é"},
    {"\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF"},
    {" \u00A0 ", "", "", ""},
    // A lone byte A0 is not U+00A0 and must not be cut, nor may a character be cut in half.
    {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    {" x\xC2", "x\xC2", " x\xC2", "x\xC2"},
    {"x\xC2\xA0", "x\xC2\xA0", "x", "x"},
};

TEST(WhiteSpace, TrimsUtf8Text) {
    for (const auto& c : TRIM_CASES) {
        EXPECT_EQ(ltrim(c.text), c.left) << c.text;
        EXPECT_EQ(rtrim(c.text), c.right) << c.text;
        EXPECT_EQ(trim(c.text), c.both) << c.text;
        // A text is blank exactly when trimming leaves nothing, so the empty text counts as blank.
        EXPECT_EQ(is_blank(c.text), c.both.empty()) << c.text;
    }
}

TEST(WhiteSpace, TrimsCodePointText) {
    for (const auto& c : TRIM_CASES) {
        const std::u32string text = to_u32(c.text);
        // The expected text takes the same trip through to_u32, because ill-formed bytes turn into
        // U+FFFD there: "\xA0x\xA0" becomes U+FFFD, x, U+FFFD on both sides, and nothing is
        // trimmed.
        EXPECT_EQ(to_utf8(rtrim(std::u32string_view(text))), to_utf8(to_u32(c.right))) << c.text;
        EXPECT_EQ(to_utf8(trim(std::u32string_view(text))), to_utf8(to_u32(c.both))) << c.text;
    }
}

}  // namespace
}  // namespace vokra

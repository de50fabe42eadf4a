/*
 * Tests the conversions between UTF-8, code points and Latin-1, and the lowering of ASCII letters.
 * Two tables drive much of it: boundary code points that must convert both ways, and ill-formed
 * sequences. The latter are refused outright by the strict decoder, whereas the stepping decoder
 * gets through them with replacement characters.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

// A code point and its only valid encoding, used in both directions.
struct EncodeCase {
    char32_t cp;
    std::string bytes;
};

// The first and last code point of every sequence length.
const std::vector<EncodeCase> BOUNDARIES = {
    {0x0000, std::string(1, '\0')}, {0x007F, "\x7F"},         {0x0080, "\xC2\x80"},
    {0x07FF, "\xDF\xBF"},           {0x0800, "\xE0\xA0\x80"}, {0xD7FF, "\xED\x9F\xBF"},
    {0xE000, "\xEE\x80\x80"},       {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

TEST(Utf8, EncodesAndDecodesEverySequenceLength) {
    for (const auto& c : BOUNDARIES) {
        std::string out;
        append_utf8(out, c.cp);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.cp);
        const auto decoded = decode_utf8_strict(c.bytes);
        ASSERT_TRUE(decoded) << std::hex << static_cast<unsigned>(c.cp);
        EXPECT_EQ(*decoded, std::u32string(1, c.cp));
        // next_code_point takes the position by reference and moves it past the sequence it read,
        // here the whole text.
        std::size_t pos = 0;
        EXPECT_EQ(next_code_point(c.bytes, pos), c.cp);
        EXPECT_EQ(pos, c.bytes.size());
    }
}

TEST(Utf8, StrictDecodingOfWholeTexts) {
    EXPECT_EQ(decode_utf8_strict(""), std::u32string());
    EXPECT_EQ(decode_utf8_strict("a\xD1\x81\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0x441, 0x20AC, 0x1F600}));
}

struct IllFormedCase {
    const char* why;
    std::string bytes;
};

// Overlong forms spell a value in more bytes than it needs: C0 AF would decode to 2F, the slash.
// F4 90 80 80 would be 110000, one past the last code point.
const std::vector<IllFormedCase> ILL_FORMED = {
    {"overlong 2-byte slash", "\xC0\xAF"},
    {"overlong 2-byte, highest", "\xC1\xBF"},
    {"overlong 3-byte", "\xE0\x80\xAF"},
    {"overlong 3-byte, highest", "\xE0\x9F\xBF"},
    {"overlong 4-byte", "\xF0\x80\x80\xAF"},
    {"overlong 4-byte, highest", "\xF0\x8F\xBF\xBF"},
    {"first surrogate", "\xED\xA0\x80"},
    {"last surrogate", "\xED\xBF\xBF"},
    {"U+110000", "\xF4\x90\x80\x80"},
    {"lead F5", "\xF5\x80\x80\x80"},
    {"lead FE", "\xFE"},
    {"lead FF", "\xFF"},
    {"lone continuation", "\x80"},
    {"truncated 2-byte", "\xD0"},
    {"truncated 3-byte", "\xE2\x82"},
    {"truncated 4-byte", "\xF0\x9F\x98"},
    {"truncated in the middle", "a\xE2\x82z"},
    {"continuation missing", "\xC3\x28"},
    {"ISO-8859-1 e acute", "caf\xE9"},
};

TEST(Utf8, StrictDecodingRejectsIllFormedBytes) {
    for (const auto& c : ILL_FORMED) EXPECT_FALSE(decode_utf8_strict(c.bytes)) << c.why;
}

// Every byte is consumed: an ill-formed sequence gives one U+FFFD per byte that cannot start a
// character, and decoding resumes at the next byte.
TEST(Utf8, NextCodePointAlwaysAdvances) {
    for (const auto& c : ILL_FORMED) {
        std::size_t pos = 0;
        std::size_t steps = 0;
        while (pos < c.bytes.size()) {
            const std::size_t before = pos;
            next_code_point(c.bytes, pos);
            // An ASSERT, because a decoder that stood still would keep this loop running for ever.
            ASSERT_GT(pos, before) << c.why;
            ++steps;
        }
        // Equality also catches a decoder that steps past the end on a truncated sequence.
        EXPECT_EQ(pos, c.bytes.size()) << c.why;
        EXPECT_LE(steps, c.bytes.size()) << c.why;
    }
}

TEST(Utf8, IllFormedBytesBecomeReplacementCharacters) {
    // E2 82 lacks its third byte, so each of the two gives U+FFFD, and the z that broke the
    // sequence is still read as itself.
    EXPECT_EQ(to_u32("a\xE2\x82z"), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'z'}));
    // The first C3 is replaced alone; the second pairs with A9 to give C0 + 29 = E9.
    EXPECT_EQ(to_u32("\xC3\xC3\xA9"), (std::u32string{0xFFFD, 0xE9}));
    EXPECT_EQ(to_u32("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(to_u32("\xF0\x9F\x98\x80!"), (std::u32string{0x1F600, U'!'}));
}

TEST(Utf8, ConvertsBetweenUtf8AndCodePoints) {
    const std::string text = "слово é € 😀";
    EXPECT_EQ(to_utf8(to_u32(text)), text);
    EXPECT_EQ(to_u32(""), std::u32string());
    EXPECT_EQ(to_utf8(U""), "");
}

TEST(Utf8, Latin1BytesBecomeTheirCodePoints) {
    EXPECT_EQ(latin1_to_utf8("caf\xE9"), "café");
    // C3 A9 is é in UTF-8, but no such guess is made: each byte becomes a character of its own.
    EXPECT_EQ(latin1_to_utf8("\xC3\xA9"), "Ã©");
    // Bytes up to 7F stay single and higher ones become two, so 4 bytes give 6: 80 turns into C2
    // 80 and FF into C3 BF.
    EXPECT_EQ(latin1_to_utf8(std::string("\x00\x7F\x80\xFF", 4)), std::string("\x00\x7F\xC2\x80\xC3\xBF", 6));
    EXPECT_EQ(latin1_to_utf8(""), "");
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const auto decoded = decode_utf8_strict(latin1_to_utf8(all));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 256u);
    // In Latin-1 the byte value is the code point, so the position in the decoded text must equal
    // the character there.
    for (char32_t b = 0; b < 256; ++b) EXPECT_EQ((*decoded)[b], b);
}

TEST(AsciiLower, LowersAsciiLettersAndLeavesEveryOtherByte) {
    EXPECT_EQ(ascii_lower("HTTPS://Dictionary.INVALID/"), "https://dictionary.invalid/");
    // Multi-byte letters keep their bytes: "ІМЯ" stays upper case, "İ" is not turned into "i".
    EXPECT_EQ(ascii_lower("ІМЯ İ Z@[`{"), "ІМЯ İ z@[`{");
    // Checked at compile time, so the one-character form must stay constexpr. '@' is the neighbour
    // just below 'A', and C0 stands for bytes outside ASCII.
    static_assert(ascii_lower('Q') == 'q' && ascii_lower('@') == '@' && ascii_lower('\xC0') == '\xC0');
}

}  // namespace
}  // namespace vokra


/*
 * Checks how typed or selected text becomes a search word: outer white space goes, acute stress
 * marks after Cyrillic letters go, and the rest is cut to MAX_WORD_CHARS characters, with a flag
 * telling whether it was cut. The tests also fix the order of these steps, and one passes the word
 * on to edit_key to show which spellings share a key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/utf8.h"
#include "lookup/result_key.h"
#include "lookup/search_word.h"

namespace vokra {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

struct Case {
    const char* name;
    std::string typed;
    std::string word;
    bool cut;
};

TEST(SearchWord, WhiteSpaceAndTheLengthCap) {
    const std::string long_cyrillic = repeated("ї", MAX_WORD_CHARS);
    // The 12 counts bytes: four two-byte letters, U+009B in two, NUL and ESC in one each. Without
    // it the NUL would end the text. In the last row, a cap of 1000 cuts just after the blank,
    // which is then trimmed too, leaving 999.
    const Case cases[] = {
        {"plain", "хата", "хата", false},
        {"trimmed", " \t хата\u3000 ", "хата", false},
        {"control characters stay", std::string("ха\0та\x1b\u009b", 12), std::string("ха\0та\x1b\u009b", 12), false},
        {"exactly at the cap", long_cyrillic, long_cyrillic, false},
        {"at the cap with blanks after it", long_cyrillic + " \n ", long_cyrillic, false},
        {"one past the cap", long_cyrillic + "x", long_cyrillic, true},
        {"cut on a code point, four bytes each", repeated("😀", 1500), repeated("😀", MAX_WORD_CHARS), true},
        {"leading blanks do not count", repeated(" ", 5000) + long_cyrillic, long_cyrillic, false},
        {"a blank at the cut is trimmed", repeated("a", 999) + " b", repeated("a", 999), true},
    };
    for (const Case& c : cases) {
        const SearchWord word = search_word(c.typed);
        EXPECT_EQ(word.text, c.word) << c.name;
        EXPECT_EQ(word.cut, c.cut) << c.name;
        EXPECT_TRUE(decode_utf8_strict(word.text).has_value()) << c.name;
    }
    // An ill-formed byte counts as one character and is kept as it was.
    const SearchWord bytes = search_word(std::string(MAX_WORD_CHARS, '\xff') + "x");
    EXPECT_EQ(bytes.text, std::string(MAX_WORD_CHARS, '\xff'));
    EXPECT_TRUE(bytes.cut);
}

TEST(SearchWord, ASelectionOfMegabytesComesDownToTheCap) {
    // Eleven bytes a copy give 190650 copies, over a million characters. At a cap of 1000 the cut
    // falls after 166 copies and the letters слов. A cap that ended on a blank would lose it to
    // trimming and fail the size check below.
    const std::string selection = repeated("слово ", 2 * 1024 * 1024 / 11);
    const SearchWord word = search_word(selection);
    EXPECT_TRUE(word.cut);
    ASSERT_TRUE(decode_utf8_strict(word.text).has_value());
    EXPECT_EQ(decode_utf8_strict(word.text)->size(), MAX_WORD_CHARS);
}

TEST(SearchWord, StressMarksGoAfterCyrillicLettersOnly) {
    // In the last row \xCC is the first byte of an encoded U+0301, so the text ends in half a
    // mark.
    const struct {
        const char* typed;
        const char* word;
    } cases[] = {
        {"сло\u0301во", "слово"},
        {"  кі\u0301т\t", "кіт"},
        {"\u0301сло\u0301\u0301во\u0301", "\u0301слово"},  // the first mark has no letter
        {"и\u0306од", "и\u0306од"},        // another combining mark stays
        {"за\u0300мок", "за\u0300мок"},    // so does the grave accent
        {"краі\u0308\u0301на", "краі\u0308на"},  // a decomposed "ї" keeps its diaeresis
        {"слово", "слово"},
        {"cafe\u0301", "cafe\u0301"},      // a Latin letter's accent
        {"cafe\u0301 і\u0301", "cafe\u0301 і"},
        {"5\u0301", "5\u0301"},
        {" \u0301 ", "\u0301"},
        {"", ""},
        {"a\xCC", "a\xCC"},                // a broken sequence is left as it is
    };
    for (const auto& c : cases) EXPECT_EQ(search_word(c.typed).text, c.word) << c.typed;
}

// Composed or not, a Latin word with an accent finds the correction saved under it.
TEST(SearchWord, AnAccentedLatinWordKeepsItsKey) {
    const std::optional<std::string> dict = "en-uk";
    // The decomposed é passes through search_word unchanged, so it is edit_key that makes it equal
    // to the composed one.
    EXPECT_EQ(edit_key(search_word("cafe\u0301").text, dict), edit_key("caf\u00e9", dict));
    EXPECT_NE(edit_key(search_word("cafe\u0301").text, dict), edit_key("cafe", dict));
    EXPECT_EQ(edit_key(search_word("сло\u0301во").text, dict), edit_key("слово", dict));
}

TEST(SearchWord, StressMarksDoNotCountTowardsTheCap) {
    std::string marked;
    for (std::size_t i = 0; i < MAX_WORD_CHARS; ++i) marked += "о\u0301";
    // The text has twice the cap in code points with its marks and exactly the cap without them,
    // so marks must go before the length is measured.
    const SearchWord word = search_word(marked);
    EXPECT_FALSE(word.cut);
    EXPECT_EQ(decode_utf8_strict(word.text)->size(), MAX_WORD_CHARS);
}

}  // namespace
}  // namespace vokra

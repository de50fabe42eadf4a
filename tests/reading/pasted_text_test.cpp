#include "reading/pasted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

// Bytes that are no UTF-8 anywhere in the paste, after the cut too, give nothing.
TEST(PastedText, BytesThatAreNoUtf8GiveNothing) {
    const std::vector<std::string> cases = {
        "текст \x80 далі",           // a lone continuation byte
        "\xC0\xAF",                  // an overlong slash
        "кі\xED\xA0\x80т",          // a surrogate
        "кі\xD1",                    // a letter cut short at the end
        "\xF4\x90\x80\x80",          // above U+10FFFF
        std::string(20, 'a') + "\xFF",  // past the cut below
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(take_pasted_text(bytes, 10)) << bytes;
    EXPECT_TRUE(take_pasted_text("\xEF\xBF\xBD кіт"));  // U+FFFD itself is a character
}

struct CleanCase {
    std::string pasted;
    std::string kept;
};

// Line feeds and tabs stay; a carriage return ends a line; every other control character goes.
TEST(PastedText, ControlCharactersButLineFeedAndTabAreDropped) {
    const std::vector<CleanCase> cases = {
        {"один\r\nдва", "один\nдва"},
        {"один\rдва", "один\nдва"},
        {"один\r\r\nдва", "один\n\nдва"},
        {"а\tб\nв", "а\tб\nв"},
        {"ко\x01т\x1B[31m\x7F", "кот[31m"},
        {"кі\u0085т\u009F", "кіт"},
        {std::string("к\0іт", 7), "кіт"},
        {"\u2028рядок", "\u2028рядок"},
    };
    for (const CleanCase& c : cases) {
        const auto taken = take_pasted_text(c.pasted);
        ASSERT_TRUE(taken) << c.pasted;
        EXPECT_EQ(taken->text, c.kept) << c.pasted;
        EXPECT_FALSE(taken->cut) << c.pasted;
    }
}

struct CutCase {
    std::string pasted;
    std::size_t max_characters;
    std::string kept;
    bool cut;
};

// The cut comes after the limit's characters, back at the white space before a word it would
// split, or inside a word longer than the reach of that step back.
TEST(PastedText, ALongTextIsCutAtAWordBoundaryWhenOneIsNear) {
    const std::string long_word(200, 'x');
    const std::vector<CutCase> cases = {
        {"кіт пес", 7, "кіт пес", false},
        {"кіт пес", 6, "кіт ", true},
        {"кіт пес", 4, "кіт ", true},
        {"кіт пес", 3, "кіт", true},
        {"кіт\n\nпес", 5, "кіт\n\n", true},
        {"ґґґґ", 2, "ґґ", true},
        {"a " + long_word, 100, "a " + long_word.substr(0, 98), true},
        {"日本語の文", 3, "日本語", true},
    };
    for (const CutCase& c : cases) {
        const auto taken = take_pasted_text(c.pasted, c.max_characters);
        ASSERT_TRUE(taken) << c.pasted;
        EXPECT_EQ(taken->text, c.kept) << c.pasted << " / " << c.max_characters;
        EXPECT_EQ(taken->cut, c.cut) << c.pasted << " / " << c.max_characters;
    }
}

// A paste of 50 MB keeps the first 50,000 characters, cut between two words.
TEST(PastedText, FiftyMegabytesKeepTheLimitsCharacters) {
    std::string pasted;
    while (pasted.size() < 50'000'000) pasted += "слово ";
    const auto taken = take_pasted_text(pasted);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->cut);
    EXPECT_EQ(taken->text, pasted.substr(0, 50'000 / 6 * 11));
}

}  // namespace
}  // namespace vokra

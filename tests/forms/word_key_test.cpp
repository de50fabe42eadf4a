#include "forms/word_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vokra {
namespace {

struct KeyCase {
    std::string word;
    std::optional<std::string> key;
};

TEST(WordKey, StressMarksGoAndApostrophesBecomeTheDictionarys) {
    const std::vector<KeyCase> cases = {
        {"котові", "котові"},
        {"кни\u0301гою", "книгою"},
        {"Ки\u0301єві", "Києві"},
        {"м'ясо", "м'ясо"},
        {"м\u02BCясо", "м'ясо"},
        {"м\u2019ясо", "м'ясо"},
        {"м\u2018ясо", "м'ясо"},
        {"м`ясо", "м'ясо"},
        {"м\u00B4ясо", "м'ясо"},
        {"\u2018слово\u2019", "слово"},  // quotes
        {"'кіт'", "кіт"},
        {"\u2018м\u2019ясо\u2019", "м'ясо"},
        {"Ѳеодоръ", "Ѳеодоръ"},  // a letter of old Cyrillic
        {"  кіт\t", "кіт"},
        {"будь-який", "будь-який"},
        {"ЇЖАК", "ЇЖАК"},
    };
    for (const auto& c : cases) EXPECT_EQ(word_key(c.word), c.key) << c.word;
}

TEST(WordKey, RefusesWhatIsNoCyrillicWord) {
    const std::vector<std::string> refused = {
        "",
        " \t",
        "kit",
        "\u043Ai\u0442",  // к, a Latin i, т
        "Kиїв",         // Latin K
        "кіт1",
        "кіт кіт",
        "'-'",
        "\u0301",
        "\xD0",         // a sequence cut short
        "\xC0\xAF",     // an overlong form
        std::string("кіт\0", 7),
        "日本",
    };
    for (const auto& word : refused) EXPECT_EQ(word_key(word), std::nullopt) << word;
}

TEST(WordKey, CapsTheLengthHandedOn) {
    std::string longest;
    for (std::size_t i = 0; i < MAX_ANALYSED_LENGTH; ++i) longest += "а";
    EXPECT_EQ(word_key(longest), longest);
    EXPECT_EQ(word_key(longest + "а"), std::nullopt);
    // Stress marks are not counted, so a marked word of the greatest length still passes.
    std::string marked;
    for (std::size_t i = 0; i < MAX_ANALYSED_LENGTH; ++i) marked += "а\u0301";
    EXPECT_EQ(word_key(marked), longest);
    EXPECT_EQ(word_key(std::string(1 << 20, 'a')), std::nullopt);
}

}  // namespace
}  // namespace vokra

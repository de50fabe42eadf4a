/*
 * Checks the key under which a word's edits are filed: the dictionary, a bar, and the word
 * trimmed, lower-cased and composed. The table fixes single keys, and the last test shows that
 * different spellings of one word meet in the same key.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "lookup/result_key.h"

namespace vokra {
namespace {

struct KeyCase {
    const char* name;
    std::string word;
    std::optional<std::string> dict;
    std::string key;
    // GoogleTest finds this friend by argument lookup and prints the case's name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class ResultKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ResultKeyTest, IsTheDictionaryABarAndTheFoldedWord) {
    EXPECT_EQ(edit_key(GetParam().word, GetParam().dict), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ResultKeyTest,
    ::testing::Values(
        KeyCase{"plain", "хата", "en-uk", "en-uk|хата"},
        KeyCase{"no dictionary", "хата", std::nullopt, "None|хата"},
        KeyCase{"empty dictionary value", "хата", "", "|хата"},
        KeyCase{"capitals", "ХАТА", "en-uk", "en-uk|хата"},
        KeyCase{"mixed case", "ХаТа", std::nullopt, "None|хата"},
        KeyCase{"blanks around", " \t хата \n", "en-uk", "en-uk|хата"},
        KeyCase{"ideographic space around", "\u3000хата\u3000", "en-uk", "en-uk|хата"},
        KeyCase{"blanks inside stay", "добрий  день", "en-uk", "en-uk|добрий  день"},
        KeyCase{"decomposed й", "\u0438\u0306од", "en-uk", "en-uk|\u0439од"},
        KeyCase{"decomposed capital Й", "\u0418\u0306од", "en-uk", "en-uk|\u0439од"},
        KeyCase{"ї decomposed", "\u0456\u0308жак", "en-uk", "en-uk|\u0457жак"},
        KeyCase{"full case mapping of İ", "\u0130", "d", "d|i\u0307"},
        KeyCase{"final sigma", "ΟΔΟΣ", "d", "d|οδος"},
        KeyCase{"Latin", "House", "uk-en", "uk-en|house"},
        KeyCase{"empty word", "", "en-uk", "en-uk|"},
        KeyCase{"only blanks", "   ", std::nullopt, "None|"},
        KeyCase{"bar in the dictionary", "x", "a|b", "a|b|x"},
        KeyCase{"dictionary is not folded", "x", "EN-UK", "EN-UK|x"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores. The loop goes byte by byte, so
        // the two UTF-8 bytes of й give two underscores and "decomposed й" becomes
        // "decomposed___". The cast is needed because isalnum is undefined for negative char
        // values. Case names must still differ after this.
        std::string name;
        for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ResultKey, SpellingsThatDifferOnlyInBlanksCaseOrCompositionShareOneKey) {
    const std::string key = edit_key("\u0419од", std::string("en-uk"));
    for (const char* word : {"йод", " ЙОД ", "\u0438\u0306од", "\u0418\u0306ОД\t"}) {
        EXPECT_EQ(edit_key(word, std::string("en-uk")), key) << word;
    }
    EXPECT_NE(edit_key("йод", std::string("uk-en")), key) << "another dictionary, another key";
    // Composition joins и with its breve but does not strip marks, so a plain и stays a different
    // letter from й.
    EXPECT_NE(edit_key("иод", std::string("en-uk")), key) << "another letter, another key";
    EXPECT_NE(edit_key("йод", std::nullopt), key);
}

}  // namespace
}  // namespace vokra

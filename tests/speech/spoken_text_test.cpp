/*
 * Checks how spoken_words turns free text into words to be spoken: which letters survive, how they
 * are respelled, which vowels carry a stress mark and what pause follows each word. The table
 * tests each look at one side of the result, the spelling or the marked vowels, so a failure
 * points at one concern. Two plain tests add the pauses and the limits on very long input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "speech/spoken_text.h"

namespace vokra {
namespace {

// Leaves marks and pauses out, so that the spelling table compares nothing else.
std::vector<std::string> texts(const std::vector<SpokenWord>& words) {
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back(w.text);
    return out;
}

struct WordsCase {
    const char* name;
    std::string input;
    std::vector<std::string> words;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the struct's raw bytes.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class SpokenWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SpokenWordsTest, KeepsOnlyTheUkrainian) { EXPECT_EQ(texts(spoken_words(GetParam().input)), GetParam().words); }

// Digits and foreign letters only end a word, so "кіт123" still gives "кіт", while a Russian-only
// letter or a broken byte loses the whole word: nothing of "кі\xff\xfeт" remains. An apostrophe
// turns into "й" and the vowel after it loses its own yot, hence "м'ясо" becomes "мйасо" and
// "з'їсти" becomes "зйісти", with a single "й".
INSTANTIATE_TEST_SUITE_P(Texts, SpokenWordsTest, ::testing::Values(
    WordsCase{"plain", "кіт і пес", {"кіт", "і", "пес"}},
    WordsCase{"latin_digits_japanese", "castle замок 42 城 ключ", {"замок", "ключ"}},
    WordsCase{"glued_to_other_scripts", "кіт123 abcпес 猫миша", {"кіт", "пес", "миша"}},
    WordsCase{"ipa_in_brackets", "замок [zɐˈmɔk] [за́мок] ключ", {"замок", "ключ"}},
    WordsCase{"unclosed_bracket_ends_with_its_line", "кіт [zɐ пес\nмиша", {"кіт", "миша"}},
    WordsCase{"russian_only_letters_drop_the_word", "мы съел это ключ", {"ключ"}},
    WordsCase{"apostrophes_become_yot", "м'ясо мʼясо м’ясо з'їсти сім'ю об'єкт", {"мйасо", "мйасо", "мйасо", "зйісти", "сімйу", "обйект"}},
    WordsCase{"every_apostrophe_becomes_yot", "м‘ясо м`ясо м´ясо", {"мйасо", "мйасо", "мйасо"}},
    WordsCase{"yi_and_word_initial_ye", "Київ Європа моє синє", {"кийів", "йевропа", "мойе", "синє"}},
    WordsCase{"capitals_kept_only_in_all_capital_words", "ЗАМОК Замок СНБ", {"ЗАМОК", "замок", "СНБ"}},
    WordsCase{"decomposed_letters", "ки\u0306в і\u0308жак", {"кйв", "йіжак"}},
    WordsCase{"hyphen_parts", "рожево-білий по-українськи", {"рожево", "білий", "по", "украйінськи"}},
    WordsCase{"quotes_and_stray_apostrophes", "'кіт' «пес» -миша-", {"кіт", "пес", "миша"}},
    WordsCase{"no_ukrainian", "hello 123 猫 [zamok] ɦɔlɔˈwa", {}},
    WordsCase{"empty", "", {}},
    WordsCase{"invalid_utf8", std::string("кі\xff\xfeт \xd0 пес \xc3\x28"), {"пес"}},
    WordsCase{"phoneme_input_and_markup", "[[z'amok]] <speak>кіт</speak> <audio src=x/> пес ]]", {"кіт", "пес"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    std::string input;
    // Zero-based positions counted among the word's vowels, not among its letters.
    std::vector<std::size_t> marked;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class StressMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(StressMarkTest, ReadsTheMarkedVowel) {
    const auto words = spoken_words(GetParam().input);
    // An assertion rather than an expectation, because the next lines read words[0].
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].marked_vowels, GetParam().marked);
    EXPECT_EQ(words[0].text.find("\u0301"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Marks, StressMarkTest, ::testing::Values(
    MarkCase{"first", "за\u0301мок", {0}},
    MarkCase{"second", "замо\u0301к", {1}},
    MarkCase{"capital", "За\u0301мок", {0}},
    MarkCase{"tone_mark_form", "замо\u0341к", {1}},
    MarkCase{"after_yi", "Украї\u0301на", {2}},
    MarkCase{"after_apostrophe_ya", "м'я\u0301со", {0}},
    MarkCase{"two_in_one_word", "ро\u0301жево\u0301", {0, 2}},
    MarkCase{"after_consonant", "зам\u0301ок", {}},
    MarkCase{"alone_at_start", "\u0301замок", {}},
    MarkCase{"doubled", "за\u0301\u0301мок", {0}},
    MarkCase{"unmarked", "замок", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpokenWords, PausesFollowThePunctuation) {
    // A dash with spaces around it pauses like a comma, a hyphen inside a word gives "-", a line
    // break acts as a full stop, and the last word, with nothing after it, gives a space.
    const auto words = spoken_words("кіт, пес. Де? Тут! рожево-білий — так\nні");
    std::string afters;
    for (const auto& w : words) afters += w.after;
    EXPECT_EQ(afters, ",.?!-,. ");
}

TEST(SpokenWords, HugeTextIsCapped) {
    std::string huge;
    for (int i = 0; i < 200000; ++i) huge += "слово ";
    EXPECT_EQ(spoken_words(huge).size(), max_spoken_words);
    std::string long_word;
    // The "<=" makes the word one letter longer than allowed. Such a word is dropped whole, not
    // cut short, and the next one is still spoken.
    for (std::size_t i = 0; i <= max_word_letters; ++i) long_word += "а";
    EXPECT_EQ(texts(spoken_words(long_word + " кіт")), std::vector<std::string>{"кіт"});
}

}  // namespace
}  // namespace vokra

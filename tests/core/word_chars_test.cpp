/*
 * Checks core/word_chars against two kinds of reference. The letter and mark predicates are
 * compared with ICU over the whole Unicode range, while apostrophe folding and word finding run
 * through tables of UTF-8 inputs with expected results. Folding and word finding depend on what
 * stands on either side of a character, so most rows vary the neighbours of an apostrophe, a
 * hyphen or a mark.
 */
#include "core/word_chars.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

// The letters are a table of ranges; ICU's script and category data are the reference.
TEST(WordChars, LettersAreTheCyrillicScriptsLetters) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        UErrorCode status = U_ZERO_ERROR;
        const auto cp = static_cast<UChar32>(c);
        const bool cyrillic_letter = u_isalpha(cp) && uscript_getScript(cp, &status) == USCRIPT_CYRILLIC;
        // ASSERT ends the test at the first code point that differs, where EXPECT could print a
        // failure for a large part of the 0x110000 values.
        ASSERT_EQ(is_word_letter(c), cyrillic_letter) << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The marks are marks that combine (non-spacing or enclosing) in ICU's data.
TEST(WordChars, MarksCombine) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // The check goes one way: a mark that is_word_mark accepts must combine, but a combining
        // mark that it rejects is not reported.
        if (!is_word_mark(c)) continue;
        const auto type = u_charType(static_cast<UChar32>(c));
        EXPECT_TRUE(type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) << std::hex << static_cast<std::uint32_t>(c);
    }
}

struct FoldCase {
    std::string text;
    std::string folded;
};

TEST(WordChars, FoldsApostrophesBetweenLettersOnly) {
    // In 'м'ясо' the first quote has no letter before it and the last none after it, so only the
    // middle one changes.
    const std::vector<FoldCase> cases = {
        {"м'ясо", "м\u2019ясо"},
        {"м\u2019ясо", "м\u2019ясо"},
        {"м\u02BCясо", "м\u2019ясо"},
        {"м\u2018ясо", "м\u2019ясо"},
        {"м`ясо", "м\u2019ясо"},
        {"м\u00B4ясо", "м\u2019ясо"},
        {"п\u0301'ять", "п\u0301\u2019ять"},             // a mark before it
        {"\u2018слово\u2019", "\u2018слово\u2019"},      // quotes, not apostrophes
        {"'м'ясо'", "'м\u2019ясо'"},
        {"м''ясо", "м''ясо"},                             // two are no apostrophe
        {"don't", "don't"},                                // Latin letters
        {"м'2", "м'2"},
        {"\xD0м'ясо\xFF", "\xD0м\u2019ясо\xFF"},          // ill-formed bytes kept
    };
    for (const auto& c : cases) EXPECT_EQ(fold_apostrophes(c.text, U'\u2019'), c.folded) << c.text;
}

TEST(WordChars, AFragmentsEndsMayLieInsideAWord) {
    // With Ends::Fragment the edge of the text may stand for a letter, so "м'" folds. In "м' " the
    // neighbour is visibly a space and in "2'" a digit, so both stay.
    const std::vector<FoldCase> cases = {
        {"м'", "м\u2019"},
        {"`ясо", "\u2019ясо"},
        {"'", "\u2019"},
        {"м'ясо", "м\u2019ясо"},
        {"м' ", "м' "},
        {"2'", "2'"},
    };
    for (const auto& c : cases) EXPECT_EQ(fold_apostrophes(c.text, U'\u2019', Ends::Fragment), c.folded) << c.text;
}

struct RunsCase {
    std::string text;
    std::vector<std::string> words;
};

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    // begin and end are byte offsets with end exclusive, and substr wants a length, hence the
    // subtraction.
    for (const WordRun& run : word_runs(text)) words.push_back(text.substr(run.begin, run.end - run.begin));
    return words;
}

TEST(WordChars, FindsTheWordsOfAText) {
    const std::vector<RunsCase> cases = {
        {"", {}},
        {"кіт", {"кіт"}},
        {"Мама мила раму.", {"Мама", "мила", "раму"}},
        {"м'ясо, м\u2019ясо і м\u02BCясо", {"м'ясо", "м\u2019ясо", "і", "м\u02BCясо"}},
        {"будь-який будь\u2011що", {"будь-який", "будь\u2011що"}},
        {"кни\u0301гою", {"кни\u0301гою"}},
        {"\u0301кіт", {"кіт"}},                               // a mark before any letter
        {"'кіт' -кіт- \u2018кіт\u2019", {"кіт", "кіт", "кіт"}},
        {"кіт--пес кіт''пес", {"кіт", "пес", "кіт", "пес"}},
        {"cat 123 кіт2пес !?", {"кіт", "пес"}},
        {"Straße café", {}},
        {"Ѳеодоръ ꙗзыкъ", {"Ѳеодоръ", "ꙗзыкъ"}},              // old Cyrillic letters
        {"кі\xFFт", {"кі", "т"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words_of(c.text), c.words) << c.text;
}

TEST(WordChars, ARunOfAHugeWordIsOneWord) {
    // One space, 200,000 letters of two bytes and an apostrophe make 400,002 bytes. The run is {1,
    // 400001}: the trailing apostrophe joins nothing and is left out.
    std::string text = " ";
    for (int i = 0; i < 200'000; ++i) text += "ж";
    text += "'";
    const std::vector<WordRun> runs = word_runs(text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front(), (WordRun{1, text.size() - 1}));
}

}  // namespace
}  // namespace vokra

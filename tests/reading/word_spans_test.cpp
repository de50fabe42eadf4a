/*
 * Checks which stretches of a text word_spans takes as words, mostly as strings and, where the
 * offsets themselves matter, as byte ranges.
 */
#include "reading/word_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "span_texts.h"

namespace vokra {
namespace {

std::vector<std::string> words_in(const std::string& text) { return test::span_texts(text, word_spans(text)); }

struct WordCase {
    std::string text;
    std::vector<std::string> words;
};

// Apostrophes and hyphens count only between letters, so будь-який is one word while слово--слово
// is two. A stress mark stays in the word it follows but cannot start one. Digits and Latin
// letters end a word: Zкіт gives кіт.
TEST(WordSpans, TheWordRule) {
    const std::vector<WordCase> cases = {
        {"Кіт спить.", {"Кіт", "спить"}},
        {"м'ясо м\u2019ясо м\u02BCясо", {"м'ясо", "м\u2019ясо", "м\u02BCясо"}},
        {"'лапки' «цитата» -тире- ’кома’", {"лапки", "цитата", "тире", "кома"}},
        {"будь-який віч-на-віч", {"будь-який", "віч-на-віч"}},
        {"слово--слово слово'-слово", {"слово", "слово", "слово", "слово"}},
        {"мо\u0301ва за\u0301мок\u0301", {"мо\u0301ва", "за\u0301мок\u0301"}},
        {"\u0301на", {"на"}},
        {"2-й 10км Kyiv кіт1 Zкіт", {"й", "км", "кіт", "кіт"}},
        {"Ґанок, ЇЖАК; ёж", {"Ґанок", "ЇЖАК", "ёж"}},
        {"... !!! ?? 123 — – ()", {}},
        {"", {}},
        {"дім-", {"дім"}},
    };
    for (const WordCase& c : cases) EXPECT_EQ(words_in(c.text), c.words) << c.text;
}

TEST(WordSpans, OffsetsAreBytesOfTheText) {
    // A Cyrillic letter takes two bytes: кіт starts after "A " at 2 and ends at 8, and ", b "
    // moves пес to 12.
    const std::string text = "A кіт, b пес";
    EXPECT_EQ(word_spans(text), (std::vector<TextSpan>{{2, 8}, {12, 18}}));
}

// A "word" of 200,000 letters is one span, found in one pass.
TEST(WordSpans, AHugeWordIsOneSpan) {
    std::string text = "a ";
    for (int i = 0; i < 200'000; ++i) text += "ж";
    EXPECT_EQ(word_spans(text), (std::vector<TextSpan>{{2, text.size()}}));
}

}  // namespace
}  // namespace vokra

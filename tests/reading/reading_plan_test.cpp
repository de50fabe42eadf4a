/*
 * Checks plan_text, which splits a text into runs, sentences and a list of words, with a test
 * dictionary behind the base forms. A run holds a byte span, the index of its sentence and, for a
 * word, an index into the word list. The helpers turn runs back into readable text or check that
 * they tile the text, and the tests follow the indices from runs to words. A result can be absent,
 * so it is tested before it is read.
 */
#include "reading/reading_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/uk_dictionary.h"

namespace vokra {
namespace {

std::string run_text(const ReadingPlan& plan, const ReadingRun& run) {
    return plan.text.substr(run.span.begin, run.span.end - run.span.begin);
}

// Every byte of the text in exactly one run, in order, and every run inside its sentence.
void expect_runs_cover_the_text(const ReadingPlan& plan) {
    // The byte where the next run must begin. Moving to each run's end, it shows up a gap or an
    // overlap, and at the end it must equal the text size, so a plan without runs passes only with
    // an empty text.
    std::size_t at = 0;
    for (const ReadingRun& run : plan.runs) {
        EXPECT_EQ(run.span.begin, at);
        EXPECT_LT(run.span.begin, run.span.end);
        // A bad index has to stop the helper here, because the next two checks read plan.sentences
        // with it.
        ASSERT_LT(run.sentence, plan.sentences.size());
        EXPECT_GE(run.span.begin, plan.sentences[run.sentence].begin);
        EXPECT_LE(run.span.end, plan.sentences[run.sentence].end);
        at = run.span.end;
    }
    EXPECT_EQ(at, plan.text.size());
}

struct ShownRun {
    std::string text;
    bool is_word;
    std::size_t sentence;
    bool operator==(const ShownRun&) const = default;
};

std::vector<ShownRun> shown_runs(const ReadingPlan& plan) {
    std::vector<ShownRun> runs;
    for (const ReadingRun& run : plan.runs) runs.push_back({run_text(plan, run), run.is_word, run.sentence});
    return runs;
}

TEST(ReadingPlan, AParagraphInRunsWithItsSentences) {
    const auto plan = plan_text("Дали котові м’ясо. Кіт\u0301 їв 2 рази!", test::uk_dictionary());
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->cut);
    expect_runs_cover_the_text(*plan);
    EXPECT_EQ(shown_runs(*plan), (std::vector<ShownRun>{{"Дали", true, 0},
                                                        {" ", false, 0},
                                                        {"котові", true, 0},
                                                        {" ", false, 0},
                                                        {"м’ясо", true, 0},
                                                        {". ", false, 0},
                                                        {"Кіт\u0301", true, 1},
                                                        {" ", false, 1},
                                                        {"їв", true, 1},
                                                        {" 2 ", false, 1},
                                                        {"рази", true, 1},
                                                        {"!", false, 1}}));
    // Offsets count bytes: Дали 8, a space, котові 12, a space, м’ясо 11 with its three-byte
    // apostrophe, and ". " give 35.
    EXPECT_EQ(plan->sentences, (std::vector<TextSpan>{{0, 35}, {35, plan->text.size()}}));
    // Words and gaps alternate in this text, so the words sit at the even runs.
    const auto word = [&](std::size_t run) { return plan->words[plan->runs[run].word]; };
    EXPECT_EQ(word(0).key, "дали");
    EXPECT_EQ(word(2).key, "котові");
    EXPECT_EQ(word(2).dictionary_form(), "кіт");
    // The key has a plain apostrophe where the text has U+2019; at run 6 it has lost both the
    // capital and the stress mark.
    EXPECT_EQ(word(4).key, "м'ясо");
    EXPECT_EQ(word(4).dictionary_form(), "м'ясо");
    EXPECT_EQ(word(6).key, "кіт");
    EXPECT_EQ(word(6).dictionary_form(), "кіт");
    EXPECT_EQ(word(10).dictionary_form(), "раз");
}

// Each spelling is one word of the plan, looked up once; its runs share it.
TEST(ReadingPlan, ARepeatedWordIsOneWordOfThePlan) {
    const auto plan = plan_text("кіт і кіт, Кіт", test::uk_dictionary());
    ASSERT_TRUE(plan);
    // The three are кіт, і and Кіт: a capital makes another spelling, so run 6 does not share the
    // word of runs 0 and 4.
    EXPECT_EQ(plan->words.size(), 3u);
    EXPECT_EQ(plan->runs[0].word, plan->runs[4].word);
    EXPECT_NE(plan->runs[0].word, plan->runs[6].word);
}

// Texts at the edges: the outcome is clear and comes at once.
TEST(ReadingPlan, TextsWithoutWordsTooLongOrNoUtf8) {
    // The byte 0xFF cannot occur in UTF-8, so the valid word before it does not save the plan.
    EXPECT_FALSE(plan_text("кіт \xFF", test::uk_dictionary()));

    std::string punctuation;
    for (int i = 0; i < 100'000; ++i) punctuation += "?!.,";
    const auto only_punctuation = plan_text(punctuation, test::uk_dictionary());
    ASSERT_TRUE(only_punctuation);
    EXPECT_TRUE(only_punctuation->words.empty());
    EXPECT_TRUE(only_punctuation->cut);
    expect_runs_cover_the_text(*only_punctuation);

    std::string huge = "кіт ";
    for (int i = 0; i < 200'000; ++i) huge += "ж";
    const auto huge_word = plan_text(huge, test::uk_dictionary());
    ASSERT_TRUE(huge_word);
    EXPECT_TRUE(huge_word->cut);
    // No Ukrainian word is that long: the letters are plain text after the space.
    ASSERT_EQ(huge_word->runs.size(), 2u);
    EXPECT_TRUE(huge_word->runs[0].is_word);
    EXPECT_FALSE(huge_word->runs[1].is_word);
    expect_runs_cover_the_text(*huge_word);

    const auto empty = plan_text("", test::uk_dictionary());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->runs.empty());
}

}  // namespace
}  // namespace vokra

#include "reading/word_marks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/uk_dictionary.h"

namespace vokra {
namespace {

// A head row, a grammar label and the meanings: what a shown result of the site looks like.
std::vector<ResultRow> entry(const std::string& word, const std::string& meaning) {
    return {{"head", {{false, word}}}, {"body", {{false, "n. "}, {true, "名"}, {false, " "}, {true, meaning}}}};
}

class WordMarksTest : public ::testing::Test {
protected:
    WordMarksTest() {
        OpenReport report;
        store_ = HistoryStore::open(folder_ / "history.sqlite3", report);
    }
    void look_up(const std::string& word, const std::string& meaning) {
        store_->record({{word, "en-uk", ++clock_, "free", ResultSource::Search}, entry(word, meaning)});
    }
    const WordStanding& mark_of(const ReadingPlan& plan, const ReadingMarks& marks, std::size_t run) {
        return marks.words.at(plan.runs.at(run).word);
    }

    test::TempFolder folder_;
    std::unique_ptr<HistoryStore> store_;
    std::int64_t clock_ = 1'700'000'000;
};

// A word looked up in its dictionary form, one looked up as it stands in the text, one in the
// book and never looked up, and one unknown to the history.
TEST_F(WordMarksTest, EachWordWithWhatTheHistoryKnows) {
    look_up("кіт", "猫、ネコ");
    look_up("дали", "与えた");
    store_->add_to_book({{"Пес", "en-uk", ++clock_, "free", ResultSource::Search}, entry("пес", "犬")});
    const auto plan = plan_text("Дали котові молоко, пес спить.", test::uk_dictionary());
    ASSERT_TRUE(plan);
    const ReadingMarks marks = mark_words(*plan, *store_);
    ASSERT_EQ(marks.words.size(), plan->words.size());
    EXPECT_EQ(mark_of(*plan, marks, 0), (WordStanding{true, "与えた", false}));
    EXPECT_EQ(mark_of(*plan, marks, 2), (WordStanding{true, "猫", false}));
    EXPECT_EQ(mark_of(*plan, marks, 4), (WordStanding{false, "", false}));
    EXPECT_EQ(mark_of(*plan, marks, 6), (WordStanding{false, "", true}));
    EXPECT_EQ(marks.unseen, 3u);  // молоко, пес, спить
    EXPECT_EQ(unseen_label(marks.unseen), "未確認 3語");
}

// Two spellings of one unseen dictionary form count once.
TEST_F(WordMarksTest, UnseenWordsCountByDictionaryForm) {
    const auto plan = plan_text("Дали котові кота котом.", test::uk_dictionary());
    ASSERT_TRUE(plan);
    EXPECT_EQ(mark_words(*plan, *store_).unseen, 2u);
    look_up("кіт", "猫");
    EXPECT_EQ(mark_words(*plan, *store_).unseen, 1u);
}

}  // namespace
}  // namespace vokra

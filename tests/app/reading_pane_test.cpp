// The reading pane in the window: a text's words as links that look up as typed words do, Tab
// from word to word, what the history knows of each word, and the text kept for the next start.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <string>

#include "app/view/reading_view.h"
#include "app/window/reading_pane.h"
#include "app/window/speak_control.h"
#include "reading/pasted_text.h"
#include "reading/reading_plan.h"
#include "search_fixture.h"

namespace vokra {
namespace {

constexpr const char* CAT_PAGE = "<html><body><div id=\"content\"><p>кіт cat</p></div></body></html>";

class ReadingPaneTest : public SearchTest {
protected:
    ReadingPaneTest() { forms_paths_ = FormsDictionaryPaths::system(); }
    void start_with_forms() {
        serve_result(CAT_PAGE);
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->forms_loading(); }, 30000));
    }
    ReadingPane& pane() { return window_->reading(); }
    ReadingView& reading_view() { return *pane().view(); }
    // Opens the pane on `text` and waits for its plan and its words' marks.
    void read(const std::string& text) {
        pane().open_with(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane().plan() && !pane().busy(); }, 10000));
    }
    // The run of the text's n-th word.
    std::size_t word_run(std::size_t n) const {
        const ReadingPlan& plan = *window_->reading().plan();
        for (std::size_t r = 0; r < plan.runs.size(); ++r) {
            if (plan.runs[r].is_word && n-- == 0) return r;
        }
        ADD_FAILURE() << "no such word";
        return 0;
    }
    std::string word_text(std::size_t run) const {
        const ReadingPlan& plan = *window_->reading().plan();
        const TextSpan span = plan.runs[run].span;
        return plan.text.substr(span.begin, span.end - span.begin);
    }
    QString unseen() const { return control<QLabel>("unseen_count")->text(); }
};

TEST_F(ReadingPaneTest, AClickOnAWordLooksItUpAsATypedWordAndMarksIt) {
    start_with_forms();
    read("Мій кіт спить, 2024 року. Hello!");
    const ReadingPlan& plan = *pane().plan();
    std::vector<std::string> words;
    for (const ReadingRun& run : plan.runs) {
        if (run.is_word) words.push_back(plan.text.substr(run.span.begin, run.span.end - run.span.begin));
    }
    // Numbers, Latin and punctuation are plain.
    EXPECT_EQ(words, (std::vector<std::string>{"Мій", "кіт", "спить", "року"}));
    EXPECT_TRUE(control<QWidget>("reading_pane")->isVisible());
    const QRect cat = reading_view().word_rect(word_run(1));
    ASSERT_FALSE(cat.isEmpty());
    QTest::mouseClick(reading_view().viewport(), Qt::LeftButton, {}, cat.center());
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_EQ(entry()->text(), "кіт");
    EXPECT_EQ(site_.form_values("/search", "q").back(), "кіт");
    EXPECT_EQ(markup(), "кіт <j>訳(cat)</j>¶");
    EXPECT_EQ(reading_view().current_run(), word_run(1));
}

TEST_F(ReadingPaneTest, TabGoesFromWordToWordAndReturnLooksTheCurrentOneUp) {
    start_with_forms();
    read("Мій кіт спить.");
    reading_view().setFocus();
    QApplication::processEvents();
    for (std::size_t n = 0; n < 3; ++n) {
        QTest::keyClick(&reading_view(), Qt::Key_Tab);
        EXPECT_EQ(reading_view().current_run(), word_run(n));
        EXPECT_TRUE(reading_view().hasFocus());
    }
    QTest::keyClick(&reading_view(), Qt::Key_Backtab);
    EXPECT_EQ(reading_view().current_run(), word_run(1));
    QTest::keyClick(&reading_view(), Qt::Key_Return);
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_EQ(site_.form_values("/search", "q").back(), "кіт");
    // Past the last word, the focus moves on.
    QTest::keyClick(&reading_view(), Qt::Key_Tab);
    QTest::keyClick(&reading_view(), Qt::Key_Tab);
    EXPECT_FALSE(reading_view().hasFocus());
}

TEST_F(ReadingPaneTest, AWordLookedUpGetsItsGlossAndLeavesTheUnseenCount) {
    start_with_forms();
    read("Мій кіт спить. Кіт їсть.");
    EXPECT_EQ(unseen(), "未確認 4語");
    QTest::mouseClick(reading_view().viewport(), Qt::LeftButton, {}, reading_view().word_rect(word_run(1)).center());
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return unseen() == "未確認 3語"; }, 5000)) << unseen().toStdString();
    const std::vector<WordStanding>& standings = reading_view().standings();
    const ReadingPlan& plan = *pane().plan();
    // Both spellings of the word share what the history knows of it.
    for (const std::size_t run : {word_run(1), word_run(3)}) {
        const WordStanding& standing = standings.at(plan.runs[run].word);
        EXPECT_TRUE(standing.looked_up) << word_text(run);
        EXPECT_EQ(standing.gloss, "訳(cat)") << word_text(run);
    }
    EXPECT_FALSE(standings.at(plan.runs[word_run(2)].word).looked_up);
}

TEST_F(ReadingPaneTest, TheTextAndThePlaceInItComeBackAfterARestart) {
    start_with_forms();
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Речення номер " + std::to_string(i) + " про кота.\n";
    read(text);
    reading_view().verticalScrollBar()->setValue(reading_view().verticalScrollBar()->maximum() / 2);
    const std::size_t place = reading_view().position();
    ASSERT_GT(place, 0u);
    window_->close();
    window_.reset();
    start_with_forms();
    control<QPushButton>("read_button")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().plan() && !pane().busy(); }, 10000));
    EXPECT_EQ(pane().plan()->text, text);
    EXPECT_EQ(reading_view().position(), place);
}

TEST_F(ReadingPaneTest, ATextThatIsNotUtf8SaysSoAndLosesNothing) {
    start_with_forms();
    read("Мій кіт спить.");
    pane().open_with("\xff\xfe not text");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == QString(NOT_UTF8_NOTICE); }, 10000)) << status().toStdString();
    EXPECT_EQ(pane().plan()->text, "Мій кіт спить.");
}

// "単語帳に追加" puts in every word of the text looked up, with the sentence it came from; one
// already in the book keeps its place, and one never looked up stays out.
TEST_F(ReadingPaneTest, TheBookTakesTheTextsLookedUpWordsWithTheirSentences) {
    start_with_forms();
    read("Мій кіт спить. Пес гуляє.");
    for (const std::size_t n : {1u, 3u}) {
        QTest::mouseClick(reading_view().viewport(), Qt::LeftButton, {}, reading_view().word_rect(word_run(n)).center());
        ASSERT_TRUE(wait_until_enabled());
        ASSERT_TRUE(wait_for_stored_result());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return unseen() == "未確認 3語"; }, 5000)) << unseen().toStdString();
    control<QPushButton>("reading_book_button")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "単語帳に 2 語を追加しました"; }, 5000)) << status().toStdString();
    control<QPushButton>("reading_book_button")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "この文章の調べた単語は、すべて単語帳にあります"; }, 5000)) << status().toStdString();
    OpenReport report;
    auto store = HistoryStore::open(home_file(HISTORY_FILE), report);
    std::vector<std::pair<std::string, std::string>> book;
    for (const BookEntry& entry : store->book()) book.emplace_back(entry.word, entry.example);
    EXPECT_EQ(book, (std::vector<std::pair<std::string, std::string>>{{"кіт", "Мій кіт спить."}, {"Пес", "Пес гуляє."}}));
}

// A selection handed over with more words than a word lookup takes opens the pane on it.
TEST_F(ReadingPaneTest, ALongSelectionIsReadNotLookedUp) {
    start_with_forms();
    const std::string selection = "Мій кіт спить на дивані, а пес гуляє надворі з дітьми цілий день.";
    window_->look_up(selection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().plan() && !pane().busy(); }, 10000));
    EXPECT_TRUE(control<QWidget>("reading_pane")->isVisible());
    EXPECT_EQ(pane().plan()->text, selection);
    EXPECT_TRUE(site_.form_values("/search", "q").empty());
}

// The current word's sentence is read aloud from its shortcut, as from the context menu, with
// the stress marks of the words whose stored results have them.
TEST_F(ReadingPaneTest, TheShortcutReadsTheCurrentWordsSentenceWithTheStoredStress) {
    start_with_forms();
    read("Мій кіт спить. Пес гуляє надворі.");
    serve_result("<html><body><div id=\"content\"><p>кі\u0301т cat</p></div></body></html>");
    QTest::mouseClick(reading_view().viewport(), Qt::LeftButton, {}, reading_view().word_rect(word_run(1)).center());
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(wait_for_stored_result());
    for (const auto& [run, spoken] : {std::pair{word_run(4), "Пес гуляє надворі."}, std::pair{word_run(0), "Мій кі\u0301т спить. "}}) {
        reading_view().setFocus();
        reading_view().set_current_run(run);
        QTest::keySequence(&reading_view(), QKeySequence(ReadingPane::SPEAK_SENTENCE));
        ASSERT_TRUE(QTest::qWaitFor([&, spoken = spoken] { return window_->speech().last_request() == spoken; }, 5000))
            << window_->speech().last_request();
    }
}

// A paste into the editor is cut to what a text for reading keeps before the editor holds it.
TEST_F(ReadingPaneTest, APasteOfMegabytesIsCutBeforeTheEditorHoldsIt) {
    start_with_forms();
    control<QPushButton>("read_button")->click();
    auto* editor = control<QPlainTextEdit>("reading_editor");
    ASSERT_TRUE(editor->isVisible());
    QApplication::clipboard()->setText(QString(8'000'000, QChar(u'ж')));
    editor->paste();
    EXPECT_EQ(editor->toPlainText().size(), static_cast<qsizetype>(MAX_READING_CHARACTERS));
    EXPECT_EQ(status(), QString(CUT_NOTICE));
}

}  // namespace
}  // namespace vokra

// A long page's first screen on view while the rest is read and translated, or read from the
// store on a step back: read-only, kept by Escape, completed in place by the whole, and never
// left behind half shown: a search's gives way to the result it replaced.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <future>
#include <memory>

#include "app/view/result_view.h"
#include "app/view/view_content.h"
#include "first_screen_fixture.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "lookup/corrections_file.h"

namespace vokra {
namespace {

// The first 40 entries are translated by the earlier search, so the new page's beginning can be
// shown while the service still holds the rest. The held answer is let go only after the partial
// state has been checked.
TEST_F(FirstScreenViewTest, TheFirstScreenComesBeforeTheTranslationAndTheWholeTakesItsPlaceWhereTheUserIs) {
    show_first_screen();
    const QString first = view()->toPlainText();
    EXPECT_TRUE(first.startsWith("слово0 名 訳(word)0\n")) << first.left(80).toStdString();
    const qsizetype rows = first.count('\n');
    // The bounds also rule out the earlier result, which begins with the same text: its 40 entries
    // of 6 rows make 240 lines, above 200.
    EXPECT_GE(rows, 100);
    EXPECT_LE(rows, 200);
    EXPECT_TRUE(view()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());

    // The answer is on view: Escape leaves it.
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(status(), TRANSLATING);
    EXPECT_TRUE(result_view()->partial());

    QScrollBar* bar = view()->verticalScrollBar();
    // The bar has no range until the document is laid out, and half of a zero maximum would leave
    // the view at the top, where a lost position goes unnoticed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    release();
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    EXPECT_EQ(status(), "「слово」完了（Google翻訳（無料））");
    const QString whole = view()->toPlainText();
    EXPECT_TRUE(whole.startsWith(first));
    EXPECT_EQ(whole.count('\n'), ENTRIES * 6);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(window_->shown().word, "слово");
    EXPECT_EQ(stored_entries(1).size(), 1u) << "the word's one entry, of the newest search";
}

// Two requests overlap here: the translation for "слово" is still held when the search for "вода"
// fails. The error must be on view before release(), so that the late answer arrives at a request
// already replaced.
TEST_F(FirstScreenViewTest, AFirstScreenThatANewerFailedRequestLeftGivesWayToTheResultBeforeIt) {
    show_first_screen();
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    type_and_enter("вода");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("エラー: HTTPError"); }, 10000));
    release();
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    EXPECT_TRUE(markup() == before_) << "the first screen was never completed";
    EXPECT_TRUE(status().startsWith("エラー: HTTPError")) << status().toStdString();
    // The 40-entry result and the unfinished page are both for "слово", so this check alone cannot
    // tell them apart; the markup comparison does.
    EXPECT_EQ(window_->shown().word, "слово");
}

// Save is pressed while "longb" is partial and "house" is the last complete result. The correction
// must wait for the translation, then hold all 420 * 6 = 2520 rows under "longb", neither the
// visible part nor the key of "house".
TEST_F(FirstScreenViewTest, SavingDuringAFirstScreenSavesTheWholeResultUnderItsOwnWord) {
    first_screen_after_a_short_result();
    control<QPushButton>("save_edit_btn")->click();
    EXPECT_TRUE(dialogs_->calls.empty());
    release();
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("「longb」の修正データを保存しました"); }, 5000))
        << status().toStdString();
    const nlohmann::ordered_json edits = load_edits(home_file(EDITS_FILE)).edits;
    EXPECT_FALSE(find_correction(edits, "en-uk|house")) << "no key receives another word's rows";
    const std::optional<SavedCorrection> saved = find_correction(edits, "en-uk|longb");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rows.size(), static_cast<std::size_t>(LONG_ENTRIES * 6));
    EXPECT_EQ(saved->rows, rows_from_document(*view()->document())) << "the whole, as shown";

    // The count is taken before the search, so exactly one more request shows that "house" came
    // from the site and not from a saved correction.
    const std::size_t asked = site_.count("/search");
    serve_result(RESULT_PAGE);
    search("house");
    EXPECT_EQ(site_.count("/search"), asked + 1) << "house has no correction";
    EXPECT_TRUE(markup() == before_) << "house's own page";
}

TEST_F(FirstScreenViewTest, AFailureAfterTheFirstScreenLeavesThePreviousResultOnView) {
    first_screen_after_a_short_result();
    *garbled_ = true;
    // The held handler reads garbled_ only after its wait ends, so the flag has to be set before
    // this call for the answer to be unreadable.
    release();
    ASSERT_TRUE(wait_until_enabled());
    expect_result_before("en-uk|house");
    EXPECT_EQ(window_->shown().word, "house");
    // Only the result goes back to "house"; the field keeps the word that failed.
    EXPECT_EQ(entry()->text(), "longb");
}

TEST_F(FirstScreenViewTest, ALongResultLeftBehindShowsItsFirstScreenAtOnceAndTheWholeFromTheStoreWhereTheUserIs) {
    std::unique_ptr<Database> lock = step_back_to_busy_store();
    const QString first = view()->toPlainText();
    EXPECT_TRUE(first.startsWith("слово0 名 訳(word)0\n")) << first.left(80).toStdString();
    EXPECT_EQ(first.count('\n'), 200);
    EXPECT_EQ(entry()->text(), "слово");
    EXPECT_TRUE(status().startsWith("「слово」履歴から表示")) << status().toStdString();
    EXPECT_TRUE(view()->isReadOnly());
    // Events run during this wait, which gives a read that ignored the lock time to finish and be
    // caught.
    QTest::qWait(100);
    EXPECT_TRUE(result_view()->partial()) << "the whole is read from the store, which is busy";
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_TRUE(result_view()->partial()) << "the answer is on view: Escape leaves it";

    QScrollBar* bar = view()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    // Ending the transaction lets the queued mark be written and then the whole result be read;
    // until then the view stays partial.
    lock->exec("COMMIT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    const QString whole = view()->toPlainText();
    EXPECT_TRUE(whole.startsWith(first));
    EXPECT_EQ(whole.count('\n'), ENTRIES * 6);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_FALSE(window_->stored_result_pending());
    EXPECT_EQ(window_->shown().word, "слово");
}

// The step back finds its beginning in memory, but the stored rows are deleted before the read can
// get at them. Unlike a failed search, this brings no earlier result back: the view ends up empty.
TEST_F(FirstScreenViewTest, AFirstScreenWhoseWholeTheStoreNoLongerHoldsIsNotLeftHalfShown) {
    std::unique_ptr<Database> lock = step_back_to_busy_store();
    // The delete runs inside the transaction that already holds the lock, so the waiting read can
    // never see the rows between the two statements.
    lock->exec("DELETE FROM searches");
    lock->exec("COMMIT");
    // The wait is on the pending read, which ends whether or not the entry is found; the view's
    // state is then checked separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->stored_result_pending(); }, 10000));
    EXPECT_FALSE(result_view()->partial());
    EXPECT_TRUE(view()->document()->isEmpty()) << "the first screen was never completed";
}

}  // namespace
}  // namespace vokra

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
#include "history/sqlite.h"
#include "history/store.h"
#include "lookup/corrections_file.h"
#include "search_fixture.h"
#include "support/long_result_page.h"
#include "translate/engine_fakes.h"

namespace vokra {
namespace {

constexpr const char* TRANSLATING = "英語部分を翻訳中…";

class FirstScreenViewTest : public SearchTest {
protected:
    FirstScreenViewTest() {
        // Translations are answered at once until the test holds them.
        services_.on(test::FREE_PATH, [holding = holding_, garbled = garbled_, released = released_,
                                       translate = translations()](const httplib::Request& req, httplib::Response& res) {
            if (*holding) released.wait();
            if (*garbled) {
                res.set_content("<html>not json</html>", "text/html");
                return;
            }
            translate(req, res);
        });
    }
    ~FirstScreenViewTest() override { release(); }

    static test::Handler translations() {
        return test::free_service([](const std::string& line) { return "訳(" + line + ")"; });
    }
    void release() {
        if (!let_go_) release_.set_value();
        let_go_ = true;
    }
    ResultView* result_view() const { return dynamic_cast<ResultView*>(view()); }

    // The page's first entries are searched and translated; then the whole page, whose first
    // screen is known by then and whose translation waits at the service.
    void show_first_screen() {
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        serve_result(test::long_result_page(FIRST_ENTRIES));
        search("слово");
        before_ = markup();
        serve_result(test::long_result_page(ENTRIES));
        *holding_ = true;
        type_and_enter("слово");
        ASSERT_TRUE(QTest::qWaitFor([&] { return result_view()->partial() && status() == TRANSLATING; }, 10000));
    }
    // A long page's beginning is translated ("longa"), a short result is on view ("house"), and
    // then the first screen of a long page of that beginning, whose translation waits.
    void first_screen_after_a_short_result() {
        start_shown();
        ASSERT_TRUE(wait_for_loader());
        serve_result(test::long_result_page(FIRST_ENTRIES));
        search("longa");
        serve_result(RESULT_PAGE);
        search("house");
        before_ = markup();
        serve_result(test::long_result_page(LONG_ENTRIES));
        *holding_ = true;
        type_and_enter("longb");
        ASSERT_TRUE(QTest::qWaitFor([&] { return result_view()->partial() && status() == TRANSLATING; }, 10000));
    }
    // Two long results, both stored; then another program holds the store's write lock, and the
    // word book's mark of the second waits for it, so that a step back to the first waits in
    // turn with the first one's beginning on view.
    std::unique_ptr<Database> step_back_to_busy_store() {
        start_shown();
        EXPECT_TRUE(wait_for_loader());
        serve_result(test::long_result_page(ENTRIES));
        search("слово");
        search("вода");
        stored_entries(2);
        auto other = std::make_unique<Database>(home_file(HISTORY_FILE));
        other->exec("BEGIN EXCLUSIVE");
        QTest::mouseClick(control<QToolButton>("star_btn"), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>("back_btn"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return result_view()->partial(); }, 5000));
        return other;
    }
    // Too short a page for a first screen of its own, and more than a first screen's rows.
    static constexpr int FIRST_ENTRIES = 40;
    static constexpr int ENTRIES = 200;
    static constexpr int LONG_ENTRIES = 420;  // 2,520 rows

    std::shared_ptr<std::atomic<bool>> holding_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> garbled_ = std::make_shared<std::atomic<bool>>(false);
    std::string before_;  // the view's markup before the first screen
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    bool let_go_ = false;
};

TEST_F(FirstScreenViewTest, TheFirstScreenComesBeforeTheTranslationAndTheWholeTakesItsPlaceWhereTheUserIs) {
    show_first_screen();
    const QString first = view()->toPlainText();
    EXPECT_TRUE(first.startsWith("слово0 名 訳(word)0\n")) << first.left(80).toStdString();
    const qsizetype rows = first.count('\n');
    EXPECT_GE(rows, 100);
    EXPECT_LE(rows, 200);
    EXPECT_TRUE(view()->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());

    // The answer is on view: Escape leaves it.
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(status(), TRANSLATING);
    EXPECT_TRUE(result_view()->partial());

    QScrollBar* bar = view()->verticalScrollBar();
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
    EXPECT_EQ(window_->shown().word, "слово");
}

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

    const std::size_t asked = site_.count("/search");
    serve_result(RESULT_PAGE);
    search("house");
    EXPECT_EQ(site_.count("/search"), asked + 1) << "house has no correction";
    EXPECT_TRUE(markup() == before_) << "house's own page";
}

TEST_F(FirstScreenViewTest, AFailureAfterTheFirstScreenLeavesThePreviousResultOnView) {
    first_screen_after_a_short_result();
    *garbled_ = true;
    release();
    ASSERT_TRUE(wait_until_enabled());
    EXPECT_FALSE(result_view()->partial());
    EXPECT_TRUE(markup() == before_) << "the previous result";
    EXPECT_EQ(window_->shown().word, "house");
    EXPECT_EQ(window_->shown().key, "en-uk|house");
    EXPECT_TRUE(status().startsWith("エラー: ")) << status().toStdString();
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
    QTest::qWait(100);
    EXPECT_TRUE(result_view()->partial()) << "the whole is read from the store, which is busy";
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_TRUE(result_view()->partial()) << "the answer is on view: Escape leaves it";

    QScrollBar* bar = view()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    lock->exec("COMMIT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result_view()->partial(); }, 10000));
    const QString whole = view()->toPlainText();
    EXPECT_TRUE(whole.startsWith(first));
    EXPECT_EQ(whole.count('\n'), ENTRIES * 6);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_FALSE(window_->stored_result_pending());
    EXPECT_EQ(window_->shown().word, "слово");
}

TEST_F(FirstScreenViewTest, AFirstScreenWhoseWholeTheStoreNoLongerHoldsIsNotLeftHalfShown) {
    std::unique_ptr<Database> lock = step_back_to_busy_store();
    lock->exec("DELETE FROM searches");
    lock->exec("COMMIT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->stored_result_pending(); }, 10000));
    EXPECT_FALSE(result_view()->partial());
    EXPECT_TRUE(view()->document()->isEmpty()) << "the first screen was never completed";
}

}  // namespace
}  // namespace vokra

#pragma once

// The window with a long page's first screen on view: translations held at the service while
// the test wants, or garbled, and long results stored for steps back.
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "app/view/result_view.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "search_fixture.h"
#include "support/long_result_page.h"
#include "translate/engine_fakes.h"

namespace vokra {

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

    // The site's page for each word it has; every other word finds nothing.
    void serve_pages(std::map<std::string, std::string> pages) {
        site_.on("/search", [pages = std::move(pages)](const httplib::Request& req, httplib::Response& res) {
            const auto page = pages.find(req.get_param_value("q"));
            res.set_content(page == pages.end() ? "<html><body><div id=\"content\"></div></body></html>" : page->second,
                            "text/html; charset=utf-8");
        });
    }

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
    // After a failure that followed the first screen: the result on view before it is back.
    void expect_result_before(const std::string& key) const {
        EXPECT_FALSE(result_view()->partial());
        EXPECT_TRUE(markup() == before_) << "the previous result";
        EXPECT_EQ(window_->shown().key, key);
        EXPECT_TRUE(status().startsWith("エラー: ")) << status().toStdString();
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

}  // namespace vokra

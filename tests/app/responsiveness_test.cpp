// The GUI thread never waits for the network or for the translator: while the site or the
// translation service holds a search's request, the window goes on handling events.
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "translate/engine_fakes.h"
#include "window_fixture.h"

namespace vokra {
namespace {

// Holds the requests that reach it until it is opened. Should the test itself be stuck, the
// gate opens by itself after a while and says so, so that the test fails instead of hanging.
class Gate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; })) {
            timed_out_ = true;
            open_ = true;
        }
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int arrived() const {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    bool timed_out() const {
        std::lock_guard lock(mutex_);
        return timed_out_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
    bool timed_out_ = false;
};

// The English gloss on each word's result page.
const std::map<std::string, std::string> GLOSS = {{"дім", "house"}, {"кіт", "cat"}, {"пес", "dog"}};

std::string page_for(const std::string& word) {
    return "<html><body><div id=\"content\"><h2>" + word + "</h2><p>" + word + " n. " + GLOSS.at(word) +
           "</p></div></body></html>";
}

// Where the test leaves a gate for the next request of a kind, and where the servers' threads
// take it. The servers' handlers share it, so that it lives as long as the last of them: a
// handler still running while the test ends never touches a slot that is gone.
class GateSlots {
public:
    void put(std::shared_ptr<Gate>& slot, std::shared_ptr<Gate> gate) {
        std::lock_guard lock(mutex_);
        slot = std::move(gate);
    }
    std::shared_ptr<Gate> take(std::shared_ptr<Gate>& slot) {
        std::lock_guard lock(mutex_);
        return std::exchange(slot, nullptr);
    }

    std::shared_ptr<Gate> search;
    std::shared_ptr<Gate> translation;

private:
    std::mutex mutex_;
};

class ResponsivenessTest : public WindowTest {
protected:
    ResponsivenessTest() {
        site_.on("/search", [held = slots_](const httplib::Request& req, httplib::Response& res) {
            if (auto gate = held->take(held->search)) gate->pass();
            res.set_content(page_for(req.get_param_value("q")), "text/html; charset=utf-8");
        });
        services_.on(test::FREE_PATH, [held = slots_, translate = test::free_service()](const httplib::Request& req,
                                                                                          httplib::Response& res) {
            if (auto gate = held->take(held->translation)) gate->pass();
            translate(req, res);
        });
        dialogs_->save_path = home_file("export.html");
    }

    void TearDown() override {
        for (const auto& gate : gates_) {
            gate->open();
            EXPECT_FALSE(gate->timed_out()) << "the window waited for a held request";
        }
        WindowTest::TearDown();
    }

    // The next request of that kind waits at the returned gate.
    std::shared_ptr<Gate> hold_next_search() { return hold(slots_->search); }
    std::shared_ptr<Gate> hold_next_translation() { return hold(slots_->translation); }

    void type_and_enter(const QString& word) {
        control<QLineEdit>("entry")->setText(word);
        QTest::keyClick(control<QLineEdit>("entry"), Qt::Key_Return);
    }
    QString status() const { return control<QLabel>("status")->text(); }
    bool wait_for_status(const QString& text) const {
        return QTest::qWaitFor([&] { return status() == text; }, 10000);
    }
    QString view_text() const { return control<QTextEdit>("txt")->toPlainText(); }

    // A timer of the GUI thread fires again and again.
    static bool timer_keeps_firing() {
        QTimer timer;
        int fired = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
        timer.start(5);
        return QTest::qWaitFor([&] { return fired >= 5; }, 5000);
    }

    // The size change reaches the controls and the settings file at once.
    void size_change_takes_effect(int step) {
        const int size = window_->text_size() + step;
        window_->bump(step);
        EXPECT_EQ(control<QLineEdit>("entry")->font().pointSize(), size);
        EXPECT_NE(settings_file().find("\"font_size\": " + std::to_string(size)), std::string::npos)
            << settings_file();
    }

    std::string exported_page() {
        std::filesystem::remove(home_file("export.html"));
        window_->save_html();
        return file("export.html");
    }

private:
    std::shared_ptr<Gate> hold(std::shared_ptr<Gate>& slot) {
        auto gate = std::make_shared<Gate>();
        slots_->put(slot, gate);
        gates_.push_back(gate);
        return gate;
    }

    const std::shared_ptr<GateSlots> slots_ = std::make_shared<GateSlots>();
    std::vector<std::shared_ptr<Gate>> gates_;
};

TEST_F(ResponsivenessTest, AHeldSiteLeavesTheWindowLive) {
    start();
    ASSERT_TRUE(wait_for_loader());
    type_and_enter("дім");
    ASSERT_TRUE(wait_for_status("「дім」完了（Google翻訳（無料））"));

    const auto gate = hold_next_search();
    type_and_enter("кіт");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->arrived() == 1; }, 10000));
    EXPECT_EQ(status(), "「кіт」を検索中…");
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    EXPECT_TRUE(timer_keeps_firing());
    size_change_takes_effect(+1);
    EXPECT_EQ(exported_page(), page_for("дім")) << "the page of the search before";
    EXPECT_FALSE(gate->timed_out()) << "the window waited for the site";
    EXPECT_EQ(view_text(), "дім\nдім 名 訳house\n");

    gate->open();
    ASSERT_TRUE(wait_for_status("「кіт」完了（Google翻訳（無料））"));
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
    EXPECT_EQ(view_text(), "кіт\nкіт 名 訳cat\n");
    EXPECT_EQ(window_->shown().word, "кіт");
}

TEST_F(ResponsivenessTest, ASecondSearchGoesOutAtOnceWhileTheSiteHoldsTheFirst) {
    start();
    ASSERT_TRUE(wait_for_loader());
    const auto gate = hold_next_search();
    type_and_enter("дім");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->arrived() == 1; }, 10000));

    // The site still holds the first reply: the second search is answered all the same.
    type_and_enter("кіт");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "「кіт」完了（Google翻訳（無料））"; }, 5000)) << status().toStdString();
    EXPECT_EQ(view_text(), "кіт\nкіт 名 訳cat\n");
    EXPECT_EQ(exported_page(), page_for("кіт"));
    // The cut run ends too, and says nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("btn")->isEnabled(); }, 5000));
    EXPECT_EQ(window_->shown().word, "кіт");
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log"))) << "a cut fetch is no failure";
    EXPECT_FALSE(gate->timed_out());
}

TEST_F(ResponsivenessTest, AHeldTranslatorLeavesTheWindowLive) {
    start();
    ASSERT_TRUE(wait_for_loader());
    const auto translation = hold_next_translation();
    type_and_enter("кіт");
    ASSERT_TRUE(QTest::qWaitFor([&] { return translation->arrived() == 1; }, 10000));
    ASSERT_TRUE(wait_for_status("英語部分を翻訳中…"));
    EXPECT_TRUE(timer_keeps_firing());
    size_change_takes_effect(-1);
    EXPECT_EQ(exported_page(), page_for("кіт")) << "the page fetched by the held run";
    EXPECT_FALSE(translation->timed_out()) << "the window waited for the translator";

    // A second run while the first holds the translator's lock: its settings reach the
    // translator at once, and it goes on to the site.
    const auto search = hold_next_search();
    control<QComboBox>("engine_box")->setCurrentIndex(1);
    control<QLineEdit>("key_entry")->setText(" d-key ");
    type_and_enter("пес");
    EXPECT_FALSE(translation->timed_out()) << "the second run waited for the translator";
    EXPECT_EQ(status(), "「пес」を検索中…");
    const TranslatorSettings settings = translator_->settings();
    EXPECT_EQ(settings.engine, "free");
    EXPECT_EQ(settings.deepl_key, "d-key");
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->arrived() == 1; }, 10000));
    EXPECT_TRUE(timer_keeps_firing());

    // The first run ends behind the screen: the second is the request that counts.
    translation->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return file(".vokra_ja_cache.json").find("cat") != std::string::npos; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(status(), "「пес」を検索中…");
    EXPECT_EQ(view_text(), "");
    EXPECT_FALSE(control<QPushButton>("btn")->isEnabled());
    search->open();
    ASSERT_TRUE(wait_for_status("「пес」完了（Google翻訳（無料））"));
    EXPECT_EQ(view_text(), "пес\nпес 名 訳dog\n");
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
}

}  // namespace
}  // namespace vokra

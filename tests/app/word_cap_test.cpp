// A word from outside (a hand-over of the desktop's selection, a paste) reaches the site, the
// history and the status line cut to the cap and without control characters.
#include <QLineEdit>
#include <QToolButton>

#include <mutex>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "history/store.h"
#include "lookup/app_paths.h"
#include "lookup/search_word.h"
#include "search_fixture.h"

namespace vokra {
namespace {

class WordCapTest : public SearchTest {
protected:
    void SetUp() override {
        site_.on("/search", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(m_);
                bodies_.push_back(req.body.size());
                asked_ = req.get_param_value("q");
            }
            res.set_content(RESULT_PAGE, "text/html; charset=utf-8");
        });
    }

    // The searches recorded in the store, once the window has gone.
    std::vector<HistoryEntry> stored() {
        window_.reset();
        OpenReport report;
        const auto store = HistoryStore::open(AppPaths::in(settings_path().parent_path()).history, report);
        return store ? store->entries("", 10) : std::vector<HistoryEntry>{};
    }

    std::mutex m_;
    std::vector<std::size_t> bodies_;
    std::string asked_;
};

TEST_F(WordCapTest, AHandedOverSelectionOfMegabytesIsCutBeforeItGoesAnywhere) {
    std::string selection;
    // One run of letters: more words than a few would open the reading pane instead.
    while (selection.size() < 2 * 1024 * 1024) selection += "слово";
    start();
    ASSERT_TRUE(wait_for_loader());
    window_->look_up(selection);
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().endsWith("完了（Google翻訳（無料））"); }, 10000)) << status().toStdString();
    EXPECT_TRUE(status().startsWith(WORD_CUT_NOTICE)) << status().left(80).toStdString();
    EXPECT_LT(status().size(), 1100);
    EXPECT_LE(entry()->text().size(), static_cast<int>(MAX_WORD_CHARS));
    {
        std::lock_guard lock(m_);
        ASSERT_EQ(bodies_.size(), 1u);
        EXPECT_LT(bodies_[0], 20000u);
        const std::u32string asked = to_u32(asked_);
        EXPECT_GT(asked.size(), MAX_WORD_CHARS - 10);
        EXPECT_LE(asked.size(), MAX_WORD_CHARS);
    }
    const std::vector<HistoryEntry> entries = stored();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].word, asked_);
}

TEST_F(WordCapTest, ControlCharactersInAWordReachTheSiteAsTypedButNeverTheStoreRaw) {
    const std::string typed("ха\0та\x1b\u009b", 12);
    start();
    ASSERT_TRUE(wait_for_loader());
    type_and_enter(QString::fromStdString(typed));
    ASSERT_TRUE(wait_until_enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().endsWith("完了（Google翻訳（無料））"); }, 10000)) << status().toStdString();
    EXPECT_FALSE(status().startsWith(WORD_CUT_NOTICE));
    {
        std::lock_guard lock(m_);
        EXPECT_EQ(asked_, typed);
    }
    // The star asks the store about the same word, written out the same way.
    QToolButton* star = control<QToolButton>("star_btn");
    ASSERT_TRUE(star->isEnabled());
    star->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return star->text() == "★"; }, 10000));
    const std::vector<HistoryEntry> entries = stored();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].word, "ха\\x00та\\x1b\\u009b");
}

}  // namespace
}  // namespace vokra

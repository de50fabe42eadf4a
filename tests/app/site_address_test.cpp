#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <string>

#include "lookup/site_address.h"
#include "window_fixture.h"

namespace vokra {
namespace {

// The window of a build whose site address was never set: no request can reach a resolver, so
// the site is never asked, and the status line says why.
class UnsetSiteTest : public WindowTest {
protected:
    void start_unset() {
        start("https://dictionary.invalid/");
        ASSERT_TRUE(wait_for_loader());
    }
    QString status() const { return control<QLabel>("status")->text(); }
};

TEST_F(UnsetSiteTest, TheStatusLineSaysSoAtStartAndTheListStaysLoading) {
    start_unset();
    EXPECT_EQ(window_->windowTitle(), "ウクライナ語→日本語辞典（dictionary.invalid 変換）");
    EXPECT_EQ(status().toStdString(), UNSET_SITE_STATUS);
    // In words a user can act on; the build setting is for developers, in the README.
    EXPECT_EQ(status(), "辞書サイトのない版のため検索できません（サイト入りの版が必要です）");
    EXPECT_EQ(control<QComboBox>("dict_box")->count(), 0);
    EXPECT_EQ(window_->cur_dict(), std::nullopt);
}

TEST_F(UnsetSiteTest, ASearchSaysSoAgainAndLogsNoFailure) {
    start_unset();
    const std::string settings = settings_file();
    control<QLineEdit>("entry")->setText("вода");
    control<QPushButton>("btn")->click();
    EXPECT_EQ(status().toStdString(), UNSET_SITE_STATUS);
    EXPECT_TRUE(control<QPushButton>("btn")->isEnabled());
    EXPECT_TRUE(control<QTextEdit>("txt")->document()->isEmpty());
    EXPECT_FALSE(std::filesystem::exists(home_file("vokra_ja_error.log")));
    EXPECT_EQ(settings_file(), settings) << "a run that does not go to the site stores no settings";
    EXPECT_EQ(searcher_->last_html(), "");
}

TEST_F(UnsetSiteTest, ASavedCorrectionIsStillShown) {
    std::ofstream(home_file(".vokra_ja_edits.json"))
        << R"({"None|хата": {"word": "хата", "rows": [["body", [[true, "家"]]]], "saved": "x"}})";
    start_unset();
    control<QLineEdit>("entry")->setText("хата");
    control<QPushButton>("btn")->click();
    ASSERT_TRUE(wait_for_stored_result());
    EXPECT_EQ(control<QTextEdit>("txt")->toPlainText(), "家\n");
    EXPECT_NE(status().toStdString(), UNSET_SITE_STATUS);
}

}  // namespace
}  // namespace vokra

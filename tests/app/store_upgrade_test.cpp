// The window over a history store of an older version, which it upgrades on its store's thread:
// it works meanwhile, tells the progress, and closing it stops the upgrade at once.
#include <optional>

#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "single_instance_fixture.h"
#include "support/first_version_store.h"

namespace vokra {
namespace {

// Enough searches for an upgrade of some seconds.
constexpr int SEARCHES = 150'000;

class StoreUpgradeTest : public SingleInstanceTest {
protected:
    StoreUpgradeTest() { test::first_version_store(home_file(HISTORY_FILE), test::many_words(SEARCHES)); }

    bool wait_for_upgrade_notice() {
        return QTest::qWaitFor([&] { return status().startsWith("履歴データベースを新しい版に更新しています（"); }, 20000);
    }
    int stored_file_version() {
        Database db(home_file(HISTORY_FILE));
        return stored_version(db);
    }
};

// A second start's word is looked up while the store is upgraded, and recorded once it is done.
TEST_F(StoreUpgradeTest, TheWindowLooksUpWhileTheStoreIsUpgradedAndRecordsOnceItIsDone) {
    start_first();
    ASSERT_TRUE(wait_for_upgrade_notice()) << status().toStdString();
    EXPECT_EQ(run_second({"вода"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->shown().word == "вода"; }, 10000)) << status().toStdString();
    EXPECT_EQ(markup(), "вода <j>訳(water)</j>¶");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "履歴データベースを新しい版に更新しました"; }, 120000))
        << status().toStdString();
    window_.reset();
    OpenReport report;
    auto store = HistoryStore::open(home_file(HISTORY_FILE), report);
    ASSERT_TRUE(store);
    EXPECT_FALSE(report.upgraded);
    EXPECT_TRUE(store->latest("вода", std::nullopt));
}

// Closing the window during the upgrade stops it: the window is gone before the upgrade could
// have ended, and the file stays as it was, for the next start to upgrade. How soon the store's
// thread stops is counted in the store's own tests, in the upgrade's progress.
TEST_F(StoreUpgradeTest, ClosingTheWindowDuringTheUpgradeStopsItAndLeavesTheFileAsItWas) {
    start();
    ASSERT_TRUE(wait_for_upgrade_notice()) << status().toStdString();
    window_.reset();
    EXPECT_EQ(stored_file_version(), 1);
}

}  // namespace
}  // namespace vokra

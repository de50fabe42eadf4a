#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store_thread.h"
#include "temp_folder.h"

namespace vokra {
namespace {

TEST(StoreThread, RunsTasksInOrderOffTheCallersThreadAndFinishesThemBeforeItEnds) {
    test::TempFolder folder;
    std::vector<int> order;
    std::atomic<bool> same_thread = false;
    OpenReport::State state{};
    const auto caller = std::this_thread::get_id();
    {
        StoreThread thread(folder / "h.sqlite3", {[&](const OpenReport& report) { state = report.state; },
                                                  [](const std::string&) { ADD_FAILURE(); }});
        for (int i = 0; i < 50; ++i) {
            thread.post([&, i](HistoryStore& store) {
                if (std::this_thread::get_id() == caller) same_thread = true;
                if (i == 10) store.record({{"слово", std::nullopt, 1, "", ResultSource::Search}, {}});
                order.push_back(i);
            });
        }
    }
    EXPECT_EQ(state, OpenReport::State::Ready);
    EXPECT_FALSE(same_thread);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(StoreThread, DropsTasksWhileTheStoreIsOffAndGoesOnAfterAFailedTask) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    {
        Database newer(path);
        newer.exec(("PRAGMA user_version = " + std::to_string(schema_version() + 1)).c_str());
    }
    int ran = 0;
    OpenReport::State state{};
    {
        StoreThread thread(path, {[&](const OpenReport& report) { state = report.state; }, [](const std::string&) {}});
        thread.post([&](HistoryStore&) { ++ran; });
    }
    EXPECT_EQ(state, OpenReport::State::Newer);
    EXPECT_EQ(ran, 0);

    std::vector<std::string> seen;
    std::string failure;
    {
        StoreThread thread(folder / "other.sqlite3", {[](const OpenReport&) {}, [&](const std::string& m) { failure = m; }});
        thread.post([](HistoryStore&) { throw StoreError("database or disk is full", SQLITE_FULL); });
        thread.post([&](HistoryStore& store) { seen = store.completions("", 1); seen.push_back("after"); });
    }
    EXPECT_EQ(failure, "ディスクがいっぱいです");
    EXPECT_EQ(seen, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace vokra

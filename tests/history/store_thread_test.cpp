/*
 * Drives a history store through a thread that opens the file, reports how that went to one
 * callback, runs posted tasks in order and passes a failed task's message to another. Destroying
 * the thread object waits for the tasks, so tests close an inner block before they read plain
 * variables the tasks wrote. Tests that must look while the thread still runs use a mutex with a
 * condition variable, or a promise. Several damage or delete the file to see what is reported and
 * where later tasks go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store_notice.h"
#include "history/store_thread.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;

TEST(StoreThread, RunsTasksInOrderOffTheCallersThreadAndFinishesThemBeforeItEnds) {
    test::TempFolder folder;
    // Needs no lock: only the tasks touch it until the block below ends, and the end of the thread
    // orders their writes before the reads that follow.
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
                // One real write among the tasks, with no dictionary and no rows; were it refused,
                // the failure callback would fail the test.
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

// A result's rows that pack to tens of kilobytes: letters at random do not compress away.
std::vector<ResultRow> rows_of_letters(std::minstd_rand& random) {
    std::vector<ResultRow> rows;
    for (int i = 0; i < 1000; ++i) {
        std::string text;
        // One of 26 letters carries about 4.7 bits, so the 40,000 letters of a result cannot be
        // expected to pack below some 23 KB, and a hundred results pass 2 MiB.
        for (int j = 0; j < 40; ++j) text.push_back(static_cast<char>('a' + random() % 26));
        rows.push_back({"body", {{false, text}}});
    }
    return rows;
}

// SQLite's page cache fills as searches are written, up to its bound, and would stay full; a
// store left alone gives it back.
TEST(StoreThread, StoreLeftAloneGivesBackItsPageCache) {
    test::TempFolder folder;
    std::mutex mutex;
    std::condition_variable changed;
    bool written = false;
    // Declared after the mutex, the condition and the flag, so it ends before they do and no task
    // is left with a dangling reference.
    StoreThread thread(folder / "h.sqlite3", {[](const OpenReport&) {}, [](const std::string&) { ADD_FAILURE(); }});
    std::minstd_rand random(7);
    for (int i = 0; i < 100; ++i) {
        // The rows are made here, on the caller's thread, and the task owns its copy, so the
        // generator is never shared between threads.
        thread.post([record = SearchRecord{{"слово" + std::to_string(i), "en-uk", i, "free", ResultSource::Search},
                                           rows_of_letters(random)}](HistoryStore& store) { store.record(record); });
    }
    // Tasks run in order, so once this one has run, all hundred searches are written.
    thread.post([&](HistoryStore&) {
        std::lock_guard lock(mutex);
        written = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return written; }));
    }
    // This counts SQLite's memory for the whole process, not for one store.
    const sqlite3_int64 busy = sqlite3_memory_used();
    ASSERT_GT(busy, 2 * 1024 * 1024);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls, because the release comes at a time the test does not control; the check after the
    // loop decides, whether it ended early or at the deadline.
    while (sqlite3_memory_used() > busy / 4 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LE(sqlite3_memory_used(), busy / 4) << "while writing: " << busy;
}

TEST(StoreThread, DropsTasksWhileTheStoreIsOffAndGoesOnAfterAFailedTask) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    {
        Database newer(path);
        // A version one above the newest known schema makes the file look written by a later
        // program.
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
        // An empty prefix completes to nothing, so "after" alone shows that this task ran and the
        // store still answered.
        thread.post([&](HistoryStore& store) { seen = store.completions("", 1); seen.push_back("after"); });
    }
    // The callback gets a message for the user, not the text carried by the exception.
    EXPECT_EQ(failure, "ディスクがいっぱいです");
    EXPECT_EQ(seen, std::vector<std::string>{"after"});
}

// A page deeper in the file overwritten: the header and the schema still read, so the store
// opens, and the integrity check that follows on the store's thread moves the file aside as it
// was found and opens a new store, which the second report says.
TEST(StoreThread, FileThatFailsTheCheckAfterOpeningIsMovedAsideAndANewStoreTakesItsPlace) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    const SearchRecord record{{"слово", "en-uk", 1, "free", ResultSource::Search}, {{"head", {{false, "слово"}}}}};
    {
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        for (int i = 0; i < 200; ++i) store->record(record);
    }
    const std::string bytes = test::read_all(path);
    // A file of 40,960 bytes keeps its first 4,096, has the next 8,192 overwritten and keeps the
    // rest, so its size does not change. The file must hold at least 4,096 bytes, since the
    // subtraction below is unsigned.
    const std::size_t end = std::min<std::size_t>(bytes.size(), 3 * 4096);
    const std::string broken = bytes.substr(0, 4096) + std::string(end - 4096, '\xA5') + bytes.substr(end);
    test::write_all(path, broken);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<OpenReport> reports;
    std::vector<std::string> after;
    {
        StoreThread thread(path, {[&](const OpenReport& report) {
                                      std::lock_guard lock(mutex);
                                      reports.push_back(report);
                                      changed.notify_all();
                                  },
                                  [](const std::string&) {}});
        std::unique_lock lock(mutex);
        // Waits for the second report so that the task below goes to the new store. The lock is
        // declared after the thread and released first, so a callback waiting for the mutex cannot
        // hold up the thread's end.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return reports.size() == 2; }));
        thread.post([&](HistoryStore& store) {
            store.record(record);
            after = store.completions("сл", 5);
        });
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].state, OpenReport::State::Ready);
    const OpenReport& found = reports[1];
    EXPECT_EQ(found.state, OpenReport::State::Recreated);
    EXPECT_EQ(found.failure, StoreFailure::Broken);
    EXPECT_FALSE(found.problem.empty());
    // Only the start of the name is fixed here; what follows the hyphen is left open.
    EXPECT_EQ(found.moved_to.filename().string().rfind("h.sqlite3.broken-", 0), 0u) << found.moved_to;
    // The bytes must match exactly: neither opening nor checking may have changed the damaged
    // file.
    EXPECT_EQ(test::read_all(found.moved_to), broken);
    EXPECT_EQ(after, std::vector<std::string>{"слово"});
}

// A sound file passes the check quietly: one report, and the tasks posted meanwhile all run.
TEST(StoreThread, SoundFilePassesTheCheckWithOneReport) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    {
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        for (int i = 0; i < 500; ++i) store->record({{"слово" + std::to_string(i), "en-uk", i, "free", ResultSource::Search}, {}});
    }
    std::atomic<int> reports = 0;
    std::atomic<int> ran = 0;
    {
        StoreThread thread(path, {[&](const OpenReport&) { ++reports; }, [](const std::string&) { ADD_FAILURE(); }});
        for (int i = 0; i < 20; ++i) {
            // The pauses spread the tasks out so that some can fall while the check is under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            thread.post([&](HistoryStore& store) { ran += static_cast<int>(store.completions("сл", 20).size()); });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(reports, 1);
    // Each of the 20 tasks asks for at most 20 of the 500 matching words, so a full run adds up to
    // 400.
    EXPECT_EQ(ran, 20 * 20);
}

// The history file deleted under a running window: the next task finds it gone, says so, and it
// and every later one go into a new file at the same path.
TEST(StoreThread, AFileDeletedWhileOpenIsReplacedByANewOneForTheNextTasks) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    std::mutex mutex;
    std::vector<OpenReport> reports;
    {
        StoreThread thread(path, {[&](const OpenReport& report) {
                                      std::lock_guard lock(mutex);
                                      reports.push_back(report);
                                  },
                                  [](const std::string&) { ADD_FAILURE(); }});
        // Waits until the task has run, so the file is deleted only after the first word is
        // stored, and the references the task holds stay valid.
        const auto record = [&](const std::string& word) {
            std::promise<void> done;
            thread.post([&](HistoryStore& store) {
                store.record({{word, "en-uk", 1, "free", ResultSource::Search}, {}});
                done.set_value();
            });
            done.get_future().wait();
        };
        record("перше");
        // On POSIX systems an open file that is deleted stays usable through its handle, so writes
        // could go on without an error into a file nobody can open again.
        fs::remove(path);
        record("друге");
        record("третє");
    }
    // The third word adds no report: the loss is told once.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].state, OpenReport::State::Ready);
    EXPECT_EQ(reports[1].state, OpenReport::State::Vanished);
    EXPECT_EQ(open_notice(reports[1]), "履歴ファイルが見つからなくなったため、新しく作りました");
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    std::vector<std::string> words;
    for (const HistoryEntry& entry : store->entries("", 10)) words.push_back(entry.word);
    // The first word went with the deleted file. The times are all 1, so the order here is that of
    // recording.
    EXPECT_EQ(words, (std::vector<std::string>{"третє", "друге"}));
}

}  // namespace
}  // namespace vokra

// The upgrade of a store of the first version, before the words tables: what it builds, its
// progress, and what a stop on the way leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "history/store_thread.h"
#include "support/first_version_store.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using State = OpenReport::State;
using test::first_version_store;
using test::many_words;

// Every word with each of its pieces, and every word with its newest search.
std::vector<std::pair<std::string, std::string>> rows_of(const fs::path& path, const char* sql) {
    Database db(path, Database::Mode::ReadOnly);
    Statement query(db, sql);
    std::vector<std::pair<std::string, std::string>> rows;
    while (query.step()) rows.emplace_back(query.text(0), query.text(1));
    return rows;
}

constexpr const char* PIECES = "SELECT w.folded, g.gram FROM word_grams g JOIN words w ON w.newest = g.newest ORDER BY 1, 2";
constexpr const char* WORDS = "SELECT folded, newest FROM words ORDER BY 1";

std::int64_t count_in(const fs::path& path, const char* sql) {
    Database db(path, Database::Mode::ReadOnly);
    Statement query(db, sql);
    return query.step() ? query.integer(0) : -1;
}

// The upgrade builds what the triggers keep for searches recorded at this version: the same
// words and pieces, for letters of one to four bytes, a repeated word, a single letter, and
// words whose last letters lie at the end of the letters that the pieces cover and past it.
TEST(Upgrade, GivesTheWordsAndPiecesThatTheTriggersKeep) {
    test::TempFolder folder;
    std::string long_word;
    for (int i = 0; i < 10'000; ++i) append_utf8(long_word, static_cast<char32_t>(0x430 + i % 32));
    const std::vector<std::string> words = {"Слово",        "слово",     "я",           "ґанок",
                                            "Straße",       "日本語のことば", "😀🎌a😀",      "мама мила раму",
                                            long_word + "ї", long_word + "ґє", long_word + "\u0301"};
    first_version_store(folder / "old.sqlite3", words);
    OpenReport report;
    ASSERT_TRUE(HistoryStore::open(folder / "old.sqlite3", report));
    EXPECT_TRUE(report.upgraded);
    {
        auto store = HistoryStore::open(folder / "new.sqlite3", report);
        for (const std::string& word : words) store->record({{word, "en-uk", 1, "free", ResultSource::Search}, {}});
    }
    EXPECT_EQ(rows_of(folder / "old.sqlite3", WORDS), rows_of(folder / "new.sqlite3", WORDS));
    EXPECT_EQ(rows_of(folder / "old.sqlite3", PIECES), rows_of(folder / "new.sqlite3", PIECES));
}

// Stopped while it reads the words, or in the sort of their pieces (the words step is the first
// quarter of the upgrade from the first version): the file stays at the first version with all its
// searches, and the next opening upgrades it, telling each percent once.
TEST(Upgrade, StoppedOnTheWayRollsBackAndTheNextOpeningFinishesIt) {
    for (const int stop_at : {3, 20}) {
        test::TempFolder folder;
        const fs::path path = folder / "h.sqlite3";
        first_version_store(path, many_words(5000));
        OpenReport report;
        int said = -1;
        const UpgradeWatch stopping{[&](int percent) { said = percent; }, [&] { return said >= stop_at; }};
        EXPECT_FALSE(HistoryStore::open(path, report, stopping)) << stop_at;
        EXPECT_EQ(report.state, State::Stopped) << stop_at;
        EXPECT_LT(said, 100) << stop_at;
        {
            Database db(path);
            EXPECT_EQ(stored_version(db), 1) << stop_at;
        }
        EXPECT_EQ(count_in(path, "SELECT count(*) FROM searches"), 5000) << stop_at;
        EXPECT_EQ(count_in(path, "SELECT count(*) FROM sqlite_master WHERE name = 'words'"), 0) << stop_at;

        std::vector<int> percents;
        auto store = HistoryStore::open(path, report, {[&](int percent) { percents.push_back(percent); }, nullptr});
        ASSERT_TRUE(store) << stop_at;
        EXPECT_EQ(report.state, State::Ready) << stop_at;
        EXPECT_TRUE(report.upgraded) << stop_at;
        ASSERT_FALSE(percents.empty()) << stop_at;
        EXPECT_EQ(percents.front(), 0) << stop_at;
        EXPECT_EQ(percents.back(), 100) << stop_at;
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << stop_at;
        EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end()) << stop_at;
        EXPECT_GT(percents.size(), 20u) << stop_at;
        EXPECT_EQ(store->completions("0", 1).size(), 1u) << stop_at;
    }
}

// Making a new store is no upgrade: nothing to tell.
TEST(Upgrade, ANewStoreIsNoUpgrade) {
    test::TempFolder folder;
    OpenReport report;
    int said = 0;
    ASSERT_TRUE(HistoryStore::open(folder / "h.sqlite3", report, {[&](int) { ++said; }, nullptr}));
    EXPECT_FALSE(report.upgraded);
    EXPECT_EQ(said, 0);
}

// What the store's thread saw of an upgrade.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    int percent = -1;
    std::vector<OpenReport> reports;

    StoreThread::Reports reports_to() {
        return {[this](const OpenReport& report) {
                    std::lock_guard lock(mutex);
                    reports.push_back(report);
                    changed.notify_all();
                },
                [](const std::string&) { ADD_FAILURE(); },
                [this](int now) {
                    std::lock_guard lock(mutex);
                    percent = now;
                    changed.notify_all();
                }};
    }
    bool wait_for_percent(int at_least) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return percent >= at_least; });
    }
};

// Closing the window ends the store's thread: an upgrade on the way is stopped at once and
// rolled back, a search made meanwhile is recorded in the file as it is, and the next opening
// upgrades it with that search. "At once" is counted in the upgrade's own progress, which a busy
// machine does not stretch as it does a clock: a percent here is 2,000 words.
TEST(StoreThreadUpgrade, EndingDuringAnUpgradeStopsItAtOnceAndKeepsTheSearches) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    first_version_store(path, many_words(100'000));
    Seen seen;
    int percent_at_the_end = 0;
    {
        auto thread = std::make_unique<StoreThread>(path, seen.reports_to());
        ASSERT_TRUE(seen.wait_for_percent(5));
        thread->post([](HistoryStore& store) { store.record({{"новеслово", "en-uk", 2, "free", ResultSource::Search}, {}}); });
        thread->post([](HistoryStore& store) { store.completions("нов", 5); });
        {
            std::lock_guard lock(seen.mutex);
            percent_at_the_end = seen.percent;
        }
        thread.reset();
    }
    // Two percents of slack for the moment between reading the progress and asking the stop.
    EXPECT_LE(seen.percent, percent_at_the_end + 2);
    EXPECT_LT(seen.percent, 100);
    EXPECT_TRUE(seen.reports.empty());
    {
        Database db(path);
        EXPECT_EQ(stored_version(db), 1);
    }
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_TRUE(report.upgraded);
    EXPECT_EQ(store->completions("новес", 5), std::vector<std::string>{"новеслово"});
}

// Searches made while the store is upgraded wait for it and are recorded once it is ready.
TEST(StoreThreadUpgrade, SearchesMadeDuringTheUpgradeAreRecordedOnceItIsDone) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    first_version_store(path, many_words(20'000));
    Seen seen;
    {
        StoreThread thread(path, seen.reports_to());
        ASSERT_TRUE(seen.wait_for_percent(1));
        thread.post([](HistoryStore& store) { store.record({{"новеслово", "en-uk", 2, "free", ResultSource::Search}, {}}); });
        std::unique_lock lock(seen.mutex);
        ASSERT_TRUE(seen.changed.wait_for(lock, std::chrono::seconds(60), [&] { return !seen.reports.empty(); }));
    }
    EXPECT_EQ(seen.percent, 100);
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].state, State::Ready);
    EXPECT_TRUE(seen.reports[0].upgraded);
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    EXPECT_EQ(store->completions("новес", 5), std::vector<std::string>{"новеслово"});
    EXPECT_EQ(store->entries("", 30'000).size(), 20'001u);
}

}  // namespace
}  // namespace vokra

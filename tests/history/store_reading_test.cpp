// The gloss step of the schema (its upgrade, a stop on the way, a new store), the standing of a
// text's words, and the reading pane's saved text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using State = OpenReport::State;

std::vector<ResultRow> entry(const std::string& meaning) {
    return {{"head", {{false, "слово"}}}, {"body", {{false, "n. "}, {true, "名"}, {false, " word"}, {true, meaning}}}};
}

SearchRecord search(const std::string& word, const std::string& meaning, std::int64_t time = 1) {
    return {{word, "en-uk", time, "free", ResultSource::Search}, entry(meaning)};
}

// A store as the previous release left it: the schema before the glosses, with searches.
// The version before the glosses came.
constexpr int BEFORE_GLOSSES = 2;

void previous_version_store(const fs::path& path, int words) {
    {
        Database db(path);
        db.exec("PRAGMA journal_mode = WAL");
        migrate(db, migrations().first(BEFORE_GLOSSES));
    }
    auto store = HistoryStore::open_without_upgrade(path);
    for (int i = 0; i < words; ++i) store->record(search("слово" + std::to_string(i), "意味" + std::to_string(i)));
}

int version_of(const fs::path& path) {
    Database db(path);
    return stored_version(db);
}

TEST(GlossStep, TheUpgradeGivesEveryWordTheGlossOfItsNewestResult) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    previous_version_store(path, 300);
    {
        auto older = HistoryStore::open_without_upgrade(path);
        older->record(search("слово7", "新しい意味", 2));
        older->record({{"пусто", "en-uk", 3, "free", ResultSource::Search}, {{"body", {{false, "no translation"}}}}});
    }
    std::vector<int> percents;
    OpenReport report;
    auto store = HistoryStore::open(path, report, {[&](int percent) { percents.push_back(percent); }, nullptr});
    ASSERT_TRUE(store);
    EXPECT_TRUE(report.upgraded);
    EXPECT_EQ(version_of(path), schema_version());
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    EXPECT_EQ(store->standings({"Слово0", "слово7", "слово299", "пусто", "інше"}),
              (std::vector<WordStanding>{{true, "意味0", false},
                                         {true, "新しい意味", false},
                                         {true, "意味299", false},
                                         {true, "", false},
                                         {false, "", false}}));
}

TEST(GlossStep, StoppedOnTheWayItRollsBackAndTheNextOpeningFinishesIt) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    previous_version_store(path, 2000);
    OpenReport report;
    int said = -1;
    // Halfway through the glosses, which are the first of the two steps to take.
    EXPECT_FALSE(HistoryStore::open(path, report, {[&](int percent) { said = percent; }, [&] { return said >= 25; }}));
    EXPECT_EQ(report.state, State::Stopped);
    EXPECT_EQ(version_of(path), BEFORE_GLOSSES);
    {
        Database db(path);
        Statement tables(db, "SELECT count(*) FROM sqlite_schema WHERE name IN ('glosses', 'reading')");
        ASSERT_TRUE(tables.step());
        EXPECT_EQ(tables.integer(0), 0);
    }
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_TRUE(report.upgraded);
    EXPECT_EQ(store->standings({"слово1999"}), (std::vector<WordStanding>{{true, "意味1999", false}}));
}

// A new store keeps each result's gloss as it is recorded; removing the newest search of a word
// gives it the gloss of the one before, and clearing the history takes them all.
TEST(GlossStep, ANewStoreKeepsTheGlossesAsTheHistoryChanges) {
    test::TempFolder folder;
    OpenReport report;
    auto store = HistoryStore::open(folder / "h.sqlite3", report);
    ASSERT_TRUE(store);
    EXPECT_FALSE(report.upgraded);
    store->record(search("кіт", "猫", 1));
    const std::int64_t newest = store->record(search("Кіт", "ネコ科", 2));
    store->record(search("кіт", "ネコ科", 3));  // shares the result before it
    store->add_to_book(search("пес", "犬"));
    EXPECT_EQ(store->standings({"кіт", "пес"}),
              (std::vector<WordStanding>{{true, "ネコ科", false}, {false, "", true}}));
    store->remove({newest, newest + 1});
    EXPECT_EQ(store->standings({"кіт"}), (std::vector<WordStanding>{{true, "猫", false}}));
    store->clear();
    EXPECT_EQ(store->standings({"кіт"}), (std::vector<WordStanding>{{false, "", false}}));
    Database db(folder / "h.sqlite3");
    Statement glosses(db, "SELECT count(*) FROM glosses");
    ASSERT_TRUE(glosses.step());
    EXPECT_EQ(glosses.integer(0), 0);
}

// Many words, repeated ones among them, are answered in their order.
TEST(GlossStep, StandingsComeInTheOrderAsked) {
    test::TempFolder folder;
    OpenReport report;
    auto store = HistoryStore::open(folder / "h.sqlite3", report);
    std::vector<std::string> asked;
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0) store->record(search("слово" + std::to_string(i), "意味" + std::to_string(i)));
        asked.push_back("слово" + std::to_string(i % 1500));
    }
    const std::vector<WordStanding> found = store->standings(asked);
    ASSERT_EQ(found.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const std::size_t n = i % 1500;
        EXPECT_EQ(found[i].looked_up, n % 3 == 0) << i;
        EXPECT_EQ(found[i].gloss, n % 3 == 0 ? "意味" + std::to_string(n) : "") << i;
    }
    EXPECT_TRUE(store->standings({}).empty());
}

TEST(SavedReading, TheTextAndPositionComeBackAfterARestart) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    OpenReport report;
    {
        auto store = HistoryStore::open(path, report);
        EXPECT_FALSE(store->reading());
        store->save_reading("Перший текст.", 3);
        store->save_reading("Кіт спить.\nПес гавкає.", 12);
    }
    auto store = HistoryStore::open(path, report);
    EXPECT_EQ(store->reading(), (SavedReading{"Кіт спить.\nПес гавкає.", 12}));
    store->save_reading("кіт", 100);
    EXPECT_EQ(store->reading(), (SavedReading{"кіт", 6}));
    store->save_reading("кіт", -5);
    EXPECT_EQ(store->reading(), (SavedReading{"кіт", 0}));
}

// The place alone moves, within the text in bytes, and leaves the text as it was.
TEST(SavedReading, ThePlaceMovesAloneWithinTheText) {
    test::TempFolder folder;
    OpenReport report;
    auto store = HistoryStore::open(folder / "h.sqlite3", report);
    store->save_reading_place(4);
    EXPECT_FALSE(store->reading()) << "no text, no place";
    store->save_reading("Кіт спить.", 0);
    store->save_reading_place(7);
    EXPECT_EQ(store->reading(), (SavedReading{"Кіт спить.", 7}));
    store->save_reading_place(1000);
    EXPECT_EQ(store->reading(), (SavedReading{"Кіт спить.", 18}));
    store->save_reading_place(-3);
    EXPECT_EQ(store->reading(), (SavedReading{"Кіт спить.", 0}));
}

}  // namespace
}  // namespace vokra

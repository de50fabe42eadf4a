/*
 * Tests what opening a store does with the file it finds: a missing one is created, a broken one
 * is moved aside and replaced, and one of a newer version is left alone with the store off. The
 * tests put the file on disk through the store, through a bare connection or as plain bytes, then
 * call HistoryStore::open() and compare its report, the bytes of the files and the names in the
 * folder. The last test leaves the store out and runs migrate() on made-up steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

const SearchRecord RECORD{{"слово", "en-uk", 1, "free", ResultSource::Search}, {{"head", {{false, "слово"}}}}};

// Reads through a fresh read-only connection, so the answer comes from what the file holds and not
// from the settings of the connection that wrote it.
std::string pragma(const fs::path& path, const char* name) {
    Database db(path, Database::Mode::ReadOnly);
    Statement query(db, (std::string("PRAGMA ") + name).c_str());
    return query.step() ? query.text(0) : "";
}

// A store with a few searches, closed again; its bytes.
std::string filled_store(const fs::path& path) {
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    for (int i = 0; i < 200; ++i) store->record(RECORD);
    // Closing the last connection folds the log into the main file, so the bytes read next are the
    // whole store.
    store.reset();
    return test::read_all(path);
}

TEST(OpenStore, NewFileIsInWalModeAtTheCurrentVersionAndKeepsWhatWasRecorded) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_EQ(report.state, State::Ready);
    store->record(RECORD);
    store.reset();
    EXPECT_EQ(pragma(path, "journal_mode"), "wal");
    EXPECT_EQ(pragma(path, "user_version"), std::to_string(schema_version()));

    store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_EQ(report.state, State::Ready);
    EXPECT_EQ(store->completions("сл", 5), std::vector<std::string>{"слово"});
}

struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

// Each kind of broken file that opening finds is moved aside unchanged, and a working store
// takes its place (a damaged page deeper in the file is the integrity check's, see StoreThread).
TEST(OpenStore, BrokenFileIsMovedAsideWithItsLogAndANewStoreCreated) {
    // The first has no SQLite header at all; the second begins like a real store but ends within
    // its first page, as the smallest page size is 512 bytes.
    const Damage damages[] = {
        {"not a database", [](std::string) { return std::string(5000, 'x'); }},
        {"truncated", [](std::string bytes) { return bytes.substr(0, 100); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        test::TempFolder folder;
        const fs::path path = folder / "h.sqlite3";
        const std::string broken = damage.apply(filled_store(path));
        test::write_all(path, broken);
        // A log left beside the new store would belong to another database, so it has to move
        // together with the broken file.
        test::write_all(path.string() + "-wal", "old log");

        OpenReport report;
        auto store = HistoryStore::open(path, report);
        ASSERT_TRUE(store);
        EXPECT_EQ(report.state, State::Recreated);
        EXPECT_FALSE(report.problem.empty());
        EXPECT_EQ(report.moved_to.parent_path(), path.parent_path());
        EXPECT_EQ(report.moved_to.filename().string().rfind("h.sqlite3.broken-", 0), 0u) << report.moved_to;
        EXPECT_EQ(test::read_all(report.moved_to), broken);
        EXPECT_EQ(test::read_all(report.moved_to.string() + "-wal"), "old log");

        // The new store starts empty: nothing is carried over from the broken one.
        EXPECT_TRUE(store->completions("сл", 5).empty());
        store->record(RECORD);
        EXPECT_EQ(store->completions("сл", 5), std::vector<std::string>{"слово"});
    }
}

TEST(OpenStore, SecondBreakageGetsANameOfItsOwn) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    fs::path first;
    for (int round = 0; round < 2; ++round) {
        test::write_all(path, "broken " + std::to_string(round) + std::string(600, '!'));
        OpenReport report;
        // The store returned here is destroyed at the end of the statement, so the next round can
        // overwrite the file.
        ASSERT_TRUE(HistoryStore::open(path, report));
        // In the first round first is still empty, so this checks that a file was moved at all; in
        // the second, that the new name differs from the earlier one.
        EXPECT_NE(report.moved_to, first);
        if (round == 0) first = report.moved_to;
    }
    // The second move did not overwrite the file of the first.
    EXPECT_EQ(test::read_all(first).substr(0, 8), "broken 0");
}

// Written by a newer program, with a log that it had not yet folded into the file, as after a
// crash: nothing of either may change, and the store stays off.
TEST(OpenStore, FileOfANewerVersionIsNeverModified) {
    test::TempFolder folder;
    const fs::path source = folder / "newer.sqlite3";
    const fs::path path = folder / "h.sqlite3";
    {
        Database newer(source);
        newer.exec("PRAGMA journal_mode = WAL");
        // Set after the switch to WAL, so the new version number goes into the log and opening has
        // to take the log into account to see it.
        newer.exec(("PRAGMA user_version = " + std::to_string(schema_version() + 1)).c_str());
        // Without automatic checkpoints the table and its row stay in the log until the copy is
        // made.
        newer.exec("PRAGMA wal_autocheckpoint = 0");
        newer.exec("CREATE TABLE future(x); INSERT INTO future VALUES ('kept')");
        // The copy is taken while the connection still holds its log.
        fs::copy_file(source, path);
        fs::copy_file(source.string() + "-wal", path.string() + "-wal");
    }
    const std::string main_bytes = test::read_all(path);
    const std::string log_bytes = test::read_all(path.string() + "-wal");
    // With an empty log, the comparison of its bytes below would prove nothing.
    ASSERT_FALSE(log_bytes.empty());

    OpenReport report;
    EXPECT_FALSE(HistoryStore::open(path, report));
    EXPECT_EQ(report.state, State::Newer);
    EXPECT_EQ(test::read_all(path), main_bytes);
    EXPECT_EQ(test::read_all(path.string() + "-wal"), log_bytes);
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
    }
}

TEST(Migrate, RunsTheStepsAboveTheStoredVersionInOrderAndStopsAtAFailedOne) {
    test::TempFolder folder;
    Database db(folder / "m.sqlite3");
    std::vector<std::string> ran;
    // The inner lambda copies name, as the parameter is gone when the step runs, but refers to
    // ran, which outlives the steps.
    auto step = [&](std::string name) {
        return [&ran, name](Database& d, const UpgradeWatch&) {
            ran.push_back(name);
            d.exec(("CREATE TABLE " + name + "(x)").c_str());
        };
    };
    const std::vector<Migration> two = {step("one"), step("two")};
    migrate(db, two);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(stored_version(db), 2);

    // The stored version is 2, so "one" and "two" are passed over; running them again would also
    // fail, because their tables exist. The last step fails after creating its table, so that
    // there is a change to undo.
    const std::vector<Migration> four = {step("one"), step("two"), step("three"), [&](Database& d, const UpgradeWatch&) {
                                             d.exec("CREATE TABLE four(x)");
                                             d.exec("this is no sql");
                                         }};
    EXPECT_THROW(migrate(db, four), StoreError);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three"}));
    // Step three keeps its version although step four fails, so the steps are committed one by one
    // and not as a whole.
    EXPECT_EQ(stored_version(db), 3);
    // The failed step's own change went with it.
    EXPECT_THROW(Statement(db, "SELECT x FROM four"), StoreError);
}

}  // namespace
}  // namespace vokra

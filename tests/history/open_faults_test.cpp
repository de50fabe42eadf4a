// Opening a store that is locked, on a full or failing disk, behind a closed folder or a loop of
// links: the store is off or read-only with a notice, and no file is moved or changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "faulty_disk.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "history/store_notice.h"
#include "history/store_thread.h"
#include "support/unprivileged.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using State = OpenReport::State;

// The word begins with "сл", the prefix that the tests complete to see that the record can still
// be read.
const SearchRecord STORED_RECORD{{"слово", "en-uk", 1, "free", ResultSource::Search}, {{"head", {{false, "слово"}}}}};

// The store closes on return, so the tests start from a file that no connection holds. A failed
// ASSERT leaves this helper, not the test that called it.
void make_store(const fs::path& path) {
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    store->record(STORED_RECORD);
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A store taken for broken is renamed with ".broken-" in its name, so a folder without such a name
// shows that opening did not judge the file damaged.
bool nothing_set_aside(const fs::path& folder) {
    for (const std::string& name : names_in(folder)) {
        if (name.find(".broken-") != std::string::npos) return false;
    }
    return true;
}

// Finds words of SQLite or the system in a notice that should be Japanese. Going byte by byte is
// right for UTF-8, as the bytes of a multi-byte character are all outside ASCII.
bool has_latin_letters(const std::string& text) {
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

// A folder that the unprivileged child may use.
void open_to_everyone(const fs::path& folder) { fs::permissions(folder, fs::perms::all); }

// The permission bits without the file type, or -1 for a file that cannot be examined, which
// equals no mode and so fails a comparison.
int mode_of(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// As `sqlite3` holds it with PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE.
struct ExclusiveHolder {
    explicit ExclusiveHolder(const fs::path& path) : db(path) {
        // In WAL mode BEGIN EXCLUSIVE alone would still let readers in; the exclusive locking mode
        // shuts them out too. The transaction is left open, so the lock lasts until db is closed.
        db.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM searches;");
    }
    Database db;
};

TEST(OpenStoreFaults, ALockedStoreIsLeftAsItIsAndTheStoreIsOffUntilTheNextStart) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    make_store(path);
    const std::string bytes = test::read_all(path);
    OpenReport report;
    {
        // The file is not read within this block: closing any descriptor of a file drops the POSIX
        // locks that the process has on it, which could free the store too early.
        const ExclusiveHolder holder(path);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(HistoryStore::open(path, report));
        // The refusal may come only after the full busy timeout; a quicker one would mean that
        // opening gave up without waiting.
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(BUSY_TIMEOUT_MS));
    }
    EXPECT_EQ(report.state, State::Unavailable);
    EXPECT_EQ(report.failure, StoreFailure::Locked);
    EXPECT_EQ(open_notice(report), "履歴を使えません: ほかのプログラムが使用中です（次の起動でもう一度試します）");
    EXPECT_EQ(test::read_all(path), bytes);
    EXPECT_TRUE(nothing_set_aside(folder.path()));

    // The report of the failed attempt is passed in again, so this also checks that opening
    // replaces the old state.
    auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_EQ(report.state, State::Ready);
    EXPECT_EQ(store->completions("сл", 5), std::vector<std::string>{"слово"});
}

TEST(OpenStoreFaults, ALockReleasedWithinTheBusyTimeOutIsWaitedFor) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    make_store(path);
    // Held by pointer so that the other thread can end the lock while this one is waiting in
    // open().
    auto holder = std::make_unique<ExclusiveHolder>(path);
    std::thread release([&] {
        // Has to stay well below BUSY_TIMEOUT_MS, or open() gives up before the lock is released.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        holder.reset();
    });
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    // Joined before the ASSERT, which may return from the test: destroying a thread that is still
    // joinable ends the program.
    release.join();
    ASSERT_TRUE(store) << report.problem;
    EXPECT_EQ(report.state, State::Ready);
    EXPECT_EQ(store->completions("сл", 5), std::vector<std::string>{"слово"});
}

TEST(OpenStoreFaults, AFullOrFailingDiskTurnsTheStoreOffAndChangesNoFile) {
    using Fault = test::FaultyDisk::Fault;
    // In WAL mode a healthy store needs its -shm mapped, so a full disk can stop the opening
    // before anything is written to the store.
    const struct {
        const char* name;
        Fault fault;
        bool existing;
        StoreFailure failure;
    } cases[] = {
        {"full disk, healthy store", Fault::Full, true, StoreFailure::DiskFull},
        {"full disk, no store yet", Fault::Full, false, StoreFailure::DiskFull},
        {"failing reads, healthy store", Fault::ReadErrors, true, StoreFailure::IoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const fs::path path = folder / "h.sqlite3";
        if (c.existing) make_store(path);
        const std::string bytes = test::read_all(path);
        OpenReport report;
        {
            // The fault covers the opening alone; the store is made before it and examined after
            // it on a working disk.
            const test::FaultyDisk disk(c.fault);
            EXPECT_FALSE(HistoryStore::open(path, report));
        }
        EXPECT_EQ(report.state, State::Unavailable);
        EXPECT_EQ(report.failure, c.failure) << report.problem;
        EXPECT_FALSE(has_latin_letters(open_notice(report).value_or("")));
        if (c.existing) {
            EXPECT_EQ(test::read_all(path), bytes);
        }
        EXPECT_TRUE(nothing_set_aside(folder.path()));
        // With the fault gone the same file opens and still has its word, so the failed attempt
        // left nothing behind that stands in the way.
        if (c.existing) {
            auto store = HistoryStore::open(path, report);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->completions("сл", 5), std::vector<std::string>{"слово"});
        }
    }
}

TEST(OpenStoreFaults, AFailedTaskIsReportedInJapanese) {
    test::TempFolder folder;
    // Filled by the callback and read without a lock, so the comparison has to wait until the
    // StoreThread is destroyed at the end of the block.
    std::vector<std::string> failures;
    {
        StoreThread thread(folder / "h.sqlite3", {[](const OpenReport&) {},
                                                  [&](const std::string& why) { failures.push_back(why); }});
        thread.post([](HistoryStore& store) {
            // The fault begins inside the task, when the store is already open, so it is record()
            // that fails and not the opening.
            const test::FaultyDisk disk(test::FaultyDisk::Fault::Full);
            store.record(STORED_RECORD);
        });
    }
    EXPECT_EQ(failures, std::vector<std::string>{"ディスクがいっぱいです"});
}

// Permissions bind the unprivileged child only; the files are root's.
TEST(OpenStoreFaults, AFileThatMayNotBeReadIsLeftInPlace) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    make_store(path);
    // The child must be able to enter and write the folder, so that the mode of the file is the
    // one thing in its way.
    open_to_everyone(folder.path());
    fs::permissions(path, fs::perms::none);
    // A failed EXPECT in the child would not reach this process, so the lambda returns its verdict
    // and prints the details to stderr.
    EXPECT_TRUE(test::run_unprivileged([&] {
        OpenReport report;
        const bool off = !HistoryStore::open(path, report) && report.state == State::Unavailable &&
                         report.failure == StoreFailure::NoAccess;
        if (!off) std::fprintf(stderr, "state %d, failure %d: %s\n", int(report.state), int(report.failure), report.problem.c_str());
        // A missing notice becomes "x", a Latin letter, and so fails the check as a foreign word
        // would.
        return off && !has_latin_letters(open_notice(report).value_or("x"));
    }));
    EXPECT_TRUE(nothing_set_aside(folder.path()));
    EXPECT_TRUE(fs::exists(path));
}

TEST(OpenStoreFaults, AFileThatMayOnlyBeReadGivesAReadOnlyStore) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    make_store(path);
    open_to_everyone(folder.path());
    // Set after make_store(), which has to write. The child may read the file like anyone else,
    // but not write it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = test::read_all(path);
    EXPECT_TRUE(test::run_unprivileged([&] {
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        if (!store || report.state != State::ReadOnly || report.failure != StoreFailure::NoAccess) {
            std::fprintf(stderr, "state %d, failure %d: %s\n", int(report.state), int(report.failure), report.problem.c_str());
            return false;
        }
        if (store->completions("сл", 5) != std::vector<std::string>{"слово"}) return false;
        // The store opens and answers, so the refusal has to come from the write itself, with the
        // same cause as in the report.
        try {
            store->record(STORED_RECORD);
            // Reached only if the write was accepted.
            return false;
        } catch (const StoreError& refused) {
            return refused.failure() == StoreFailure::NoAccess;
        }
    }));
    EXPECT_EQ(test::read_all(path), bytes);
    EXPECT_TRUE(nothing_set_aside(folder.path()));
}

TEST(OpenStoreFaults, APathThatCannotBeExaminedTurnsTheStoreOff) {
    test::TempFolder folder;
    // Two links that point at each other: following either never arrives at a file, so the system
    // reports an error instead of a missing file. Opening must not take that for a store yet to be
    // created.
    fs::create_symlink(folder / "b", folder / "a");
    fs::create_symlink(folder / "a", folder / "b");
    OpenReport report;
    EXPECT_FALSE(HistoryStore::open(folder / "a", report));
    EXPECT_EQ(report.state, State::Unavailable);
    EXPECT_EQ(report.failure, StoreFailure::BadPath);
    EXPECT_FALSE(has_latin_letters(open_notice(report).value_or("x")));

    // A link into a folder that the user may not enter.
    open_to_everyone(folder.path());
    // The store is made while the folder can still be entered. Then the folder is closed to all
    // but its owner, while the link to the store stays in the open folder: the child can see the
    // link but not what it points to.
    fs::create_directory(folder / "closed");
    make_store(folder / "closed" / "h.sqlite3");
    fs::permissions(folder / "closed", fs::perms::owner_all);
    fs::create_symlink(folder / "closed" / "h.sqlite3", folder / "h.sqlite3");
    EXPECT_TRUE(test::run_unprivileged([&] {
        OpenReport inside;
        return !HistoryStore::open(folder / "h.sqlite3", inside) && inside.state == State::Unavailable &&
               inside.failure == StoreFailure::BadPath;
    }));
    EXPECT_TRUE(fs::exists(folder / "closed" / "h.sqlite3"));
    EXPECT_TRUE(nothing_set_aside(folder / "closed"));
    EXPECT_TRUE(nothing_set_aside(folder.path()));
}

TEST(OpenStoreFaults, TheStoreAndItsLogAndIndexAreTheUsersAlone) {
    test::TempFolder folder;
    const fs::path path = folder / "h.sqlite3";
    // With this mask a file created with the usual 0666 would get 0644, so the 0600 expected below
    // has to come from the store. The mask belongs to the whole process and is put back right
    // after the opening.
    const mode_t old_mask = ::umask(022);
    OpenReport report;
    auto store = HistoryStore::open(path, report);
    ::umask(old_mask);
    ASSERT_TRUE(store);
    store->record(STORED_RECORD);
    // Checked while the store is open, because SQLite normally deletes the -wal and the -shm when
    // the last connection closes.
    for (const std::string& name : {path.string(), path.string() + "-wal", path.string() + "-shm"}) {
        EXPECT_EQ(mode_of(name), 0600) << name;
    }
}

// A read-only session leaves its -shm as unwritable as the store was; once the store is
// writable again, that -shm must not make it read-only.
TEST(OpenStoreFaults, ALeftoverReadOnlyIndexDoesNotKeepTheStoreReadOnly) {
    test::TempFolder folder;
    open_to_everyone(folder.path());
    const fs::path path = folder / "h.sqlite3";
    const std::string shm = path.string() + "-shm";
    // The child creates the store itself, so that it owns the files and may change their modes.
    EXPECT_TRUE(test::run_unprivileged([&] {
        {
            // The block closes this store before its mode changes; an open connection would keep
            // its right to write.
            OpenReport first;
            auto store = HistoryStore::open(path, first);
            if (!store) return false;
            store->record(STORED_RECORD);
        }
        ::chmod(path.c_str(), 0400);
        {
            Database reader(path, Database::Mode::ReadOnly);
            Statement count(reader, "SELECT count(*) FROM searches");
            count.step();
        }
        // What the read-only session leaves, made as SQLite makes it: with the store's mode.
        if (!fs::exists(shm)) test::write_all(shm, std::string(32768, '\0'));
        ::chmod(shm.c_str(), 0400);
        ::chmod(path.c_str(), 0600);
        // Makes sure that the -shm really is read-only; otherwise the opening below would succeed
        // without proving anything.
        if (mode_of(shm) != 0400) return false;
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        if (!store || report.state != State::Ready) {
            std::fprintf(stderr, "state %d, failure %d: %s\n", int(report.state), int(report.failure), report.problem.c_str());
            return false;
        }
        try {
            store->record(STORED_RECORD);
        } catch (const StoreError& failure) {
            std::fprintf(stderr, "%s\n", failure.what());
            return false;
        }
        // Two searches: the one from the first session and the one just recorded.
        return store->entries("", 10).size() == 2;
    }));
    EXPECT_TRUE(nothing_set_aside(folder.path()));
}

TEST(OpenNotice, SaysWhatTheUserCanDoInJapaneseWithoutSqlitesWords) {
    // A report that no opening has filled in gives no notice.
    EXPECT_EQ(open_notice({}), std::nullopt);
    for (const StoreFailure failure : {StoreFailure::Locked, StoreFailure::DiskFull, StoreFailure::IoError,
                                       StoreFailure::NoAccess, StoreFailure::BadPath, StoreFailure::Other}) {
        OpenReport report;
        report.state = State::Unavailable;
        report.failure = failure;
        // Words such as those SQLite gives; the Latin letter check below fails if the notice
        // repeats them.
        report.problem = "database is locked";
        const auto notice = open_notice(report);
        ASSERT_TRUE(notice);
        // rfind() from position 0 can match only at the start, so this is a prefix test; what
        // follows the cause is left open.
        EXPECT_EQ(notice->rfind("履歴を使えません: " + failure_cause(failure), 0), 0u) << *notice;
        EXPECT_FALSE(has_latin_letters(*notice)) << *notice;
    }
    OpenReport full;
    full.state = State::Unavailable;
    full.failure = StoreFailure::DiskFull;
    // The loop compares with failure_cause() and would accept any Japanese text from it, so one
    // cause is also checked word for word.
    EXPECT_NE(open_notice(full)->find("ディスクがいっぱいです"), std::string::npos);
}

}  // namespace
}  // namespace vokra

/*
 * Runs the file helpers against real files in a scratch directory that the fixture makes for each
 * test and deletes afterwards. The tests cover reading whole files and JSON objects, replacing a
 * file through a temporary neighbour and a rename, setting a broken file aside, locking, and
 * stamps that reveal a change. Tests plant files and read results back with plain streams, so the
 * functions under test are not used to check themselves.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>
#include <fstream>
#include <string>

#include "core/files.h"
#include "core/json_reader.h"
#include "core/json_writer.h"
#include "support/unprivileged.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the directories of different tests apart. Clearing the path first
        // removes what an interrupted run may have left under the same name.
        dir_ = fs::temp_directory_path() /
               ("vokra_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path put(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to the code under test.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

TEST_F(FilesTest, HomeFileJoinsHomeDirectory) {
    const char* old = std::getenv("HOME");
    // The value is copied before setenv, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = old ? old : "";
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(home_file(".vokra_ja.json"), fs::path("/home/someone/.vokra_ja.json"));
    setenv("HOME", saved.c_str(), 1);
}

TEST_F(FilesTest, ReadFileGivesBytesOrNothing) {
    // The explicit length 4 keeps the bytes after the NUL, so a reader that stopped there would
    // give "x" and fail.
    EXPECT_EQ(read_file(put("a", std::string("x\0y\xff", 4))), std::string("x\0y\xff", 4));
    // An empty file gives an engaged, empty string, which differs from the nullopt of a missing
    // file or a directory.
    EXPECT_EQ(read_file(put("empty", "")), std::string());
    EXPECT_EQ(read_file(dir_ / "missing"), std::nullopt);
    EXPECT_EQ(read_file(dir_), std::nullopt);
}

TEST_F(FilesTest, UnreadableJsonGivesEmptyObject) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"invalid_json", "{\"a\": "},
        {"byte_order_mark", "\xEF\xBB\xBF{\"a\": 1}"},
        {"array", "[1, 2]"},
        {"string", "\"text\""},
        {"invalid_utf8", "{\"a\": \"\xff\"}"},
        {"empty_file", ""},
        {"trailing_garbage", "{} x"},
    };
    for (const auto& c : cases) {
        const ojson read = read_json_object(put(c.name, c.bytes));
        // Emptiness alone would not do, since an empty array or null is empty too; the result must
        // be an object whatever the file held.
        EXPECT_TRUE(read.is_object()) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
    EXPECT_EQ(read_json_object(dir_ / "missing"), ojson::object());
    EXPECT_EQ(read_json_object(dir_), ojson::object());
}

TEST_F(FilesTest, ReadsObjectKeepingMemberOrder) {
    const ojson read = read_json_object(put("s.json", R"({"z": 1, "a": {"n": [true, null]}, "m": "ё"})"));
    // Default nlohmann::json would sort the members as a, m, z; the ordered type keeps z, a, m.
    EXPECT_EQ(read.dump(), R"({"z":1,"a":{"n":[true,null]},"m":"ё"})");
}

// A settings or corrections file with a number no double holds is still the valid JSON it is.
TEST_F(FilesTest, FileWithANumberBeyondADoublesRangeIsRead) {
    const ojson read = read_json_object(put("far.json", R"({"font_size": 30, "note": 1e400, "w": {"rows": [1]}})"));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read["font_size"], 30);
    EXPECT_EQ(raw_number_text(read["note"]), "1e400");
    // The input already uses the writer's spacing, a space after each comma and colon, so the
    // output must match it byte for byte.
    EXPECT_EQ(write_json(read), R"({"font_size": 30, "note": 1e400, "w": {"rows": [1]}})");
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplaces) {
    const fs::path target = dir_ / "out.json";
    ASSERT_TRUE(write_file_atomically(target, "first"));
    EXPECT_EQ(slurp(target), "first");
    ASSERT_TRUE(write_file_atomically(target, std::string("second\0", 7)));
    EXPECT_EQ(slurp(target), std::string("second\0", 7));
    EXPECT_FALSE(fs::exists(dir_ / "out.json.tmp"));
}

TEST_F(FilesTest, AtomicWriteReplacesStaleTmpFile) {
    // The leftover is longer than the new text, so reusing it without truncation would show as a
    // stale tail after "new".
    put("out.json.tmp", "a much longer stale leftover");
    ASSERT_TRUE(write_file_atomically(dir_ / "out.json", "new"));
    EXPECT_EQ(slurp(dir_ / "out.json"), "new");
}

TEST_F(FilesTest, LeftoversOfEarlierWritesAreIgnored) {
    // What a crash or an older version left, even a folder, never blocks a write.
    const fs::path target = put("out.json", "old");
    fs::create_directory(dir_ / "out.json.tmp");
    put("out.json.tmp-1-0", "stale");
    ASSERT_TRUE(write_file_atomically(target, "new"));
    EXPECT_EQ(slurp(target), "new");
}

// Directory iteration has no defined order, so the names are sorted before comparison. Listing the
// whole directory finds a leftover temporary file under any name.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FilesTest, FailedRenameLeavesOldDirectoryInPlaceAndNoTemporaryFile) {
    // The write succeeds but a non-empty directory at the target refuses the rename.
    fs::create_directories(dir_ / "out.json" / "inside");
    // Renaming a plain file onto a directory fails with EISDIR, and that errno value must reach
    // the caller in the result.
    EXPECT_EQ(write_file_atomically(dir_ / "out.json", "new").error, EISDIR);
    EXPECT_TRUE(fs::is_directory(dir_ / "out.json" / "inside"));
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"out.json"});
}

TEST_F(FilesTest, TwoWritersOfOneFileNeverShareATemporaryFile) {
    const fs::path target = dir_ / "out.json";
    AtomicFile first(target);
    AtomicFile second(target);
    // Both writers are open at once and their texts differ in length. With a shared temporary file
    // the second write would disturb the first text; with separate ones each commit installs its
    // own whole text, and the later commit wins.
    first.write("first writer's text");
    second.write("second");
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(slurp(target), "first writer's text");
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(slurp(target), "second");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"out.json"});
}

TEST_F(FilesTest, ReplacementKeepsThePermissionBits) {
    const fs::path target = put("out.json", "old");
    // Mode 0444 works as well because a rename needs write permission on the directory, not on the
    // file it replaces.
    for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
        fs::permissions(target, mode);
        ASSERT_TRUE(write_file_atomically(target, "new"));
        EXPECT_EQ(fs::status(target).permissions(), mode) << std::oct << static_cast<int>(mode);
    }
}

TEST_F(FilesTest, ANewFileGetsTheUsualBits) {
    // The mask belongs to the whole process, so it is fixed for this one write and then put back.
    // With 022 the usual 0666 becomes 0644, whatever mask the test run inherited.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(write_file_atomically(dir_ / "new.json", "x"));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir_ / "new.json").permissions(), fs::perms(0644));
}

TEST_F(FilesTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
    EXPECT_TRUE(read_file_content(dir_ / "missing").missing());
    // A path below a folder that does not exist counts as missing too.
    EXPECT_TRUE(read_file_content(dir_ / "missing" / "below").missing());
    const FileContent folder = read_file_content(dir_);
    // The folder exists but has no bytes to give, so a caller must check both missing() and bytes
    // to tell "not there" from "there but unreadable".
    EXPECT_FALSE(folder.missing());
    EXPECT_FALSE(folder.bytes);
    EXPECT_EQ(read_file_content(put("a", "x")).bytes, "x");
}

TEST_F(FilesTest, SetAsideKeepsTheFileUnderANameThatSaysWhen) {
    const fs::path first = put("edits.json", "broken one");
    const auto moved = set_aside(first);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(slurp(*moved), "broken one");
    const std::string name = moved->filename().string();
    // "edits.json" has 10 characters and ".broken-" 8, so the date fills positions 18 to 25 and
    // the dash before the time stands at 26.
    ASSERT_EQ(name.size(), std::string("edits.json.broken-YYYYMMDD-HHMMSS").size()) << name;
    EXPECT_TRUE(name.starts_with("edits.json.broken-")) << name;
    EXPECT_EQ(name[26], '-') << name;

    // A second one within the same second never replaces the first.
    put("edits.json", "broken two");
    const auto again = set_aside(first);
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *moved);
    EXPECT_EQ(slurp(*moved), "broken one");
    EXPECT_EQ(slurp(*again), "broken two");
    EXPECT_FALSE(set_aside(dir_ / "missing"));
}

TEST_F(FilesTest, FileLockIsHeldByOneHolderAtATime) {
    const fs::path target = dir_ / "cache.json";
    // Atomic because the second thread writes it while this thread reads it.
    std::atomic<bool> second_holds{false};
    // Declared outside the block so that the join comes after the first lock is released. Joining
    // inside would hang, as the second thread would wait for a lock that its joiner still holds.
    std::thread second;
    {
        const FileLock first(target);
        // This may leave the test early, which is fine only because the thread has not started
        // yet: destroying a joinable std::thread ends the program.
        ASSERT_TRUE(first.held());
        second = std::thread([&] {
            const FileLock lock(target);
            second_holds = lock.held();
        });
        // Gives the second thread time to reach the lock. If it starts late the check below still
        // passes, so a slow machine cannot cause a false failure.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(second_holds) << "taken while the first holder had it";
    }
    second.join();
    EXPECT_TRUE(second_holds);
}

TEST_F(FilesTest, AFileStampChangesWithEveryWriteOfTheFile) {
    const fs::path target = dir_ / "stamped.json";
    EXPECT_FALSE(file_stamp(target));
    ASSERT_TRUE(write_file_atomically(target, "same"));
    const std::optional<FileStamp> first = file_stamp(target);
    ASSERT_TRUE(first);
    // Without a write in between, two stamps of the file must be equal, or readers would see
    // changes that never happened.
    EXPECT_EQ(file_stamp(target), first);
    // Another writer's replacement with bytes of the same length is still told apart.
    ASSERT_TRUE(write_file_atomically(target, "SAME"));
    EXPECT_NE(file_stamp(target), first);
    const std::optional<FileStamp> second = file_stamp(target);
    // The append ends with the stream closed at the semicolon, so the next stamp sees the finished
    // write.
    std::ofstream(target, std::ios::binary | std::ios::app) << "!";
    EXPECT_NE(file_stamp(target), second);
}

TEST_F(FilesTest, AtomicFileReplacesOnlyOnCommit) {
    const fs::path target = put("out.json", "old");
    {
        // Leaving this block destroys the writer without a commit, which must leave the target as
        // it was and not hinder the next writer of the same path.
        AtomicFile file(target);
        EXPECT_TRUE(file.write("new "));
        EXPECT_TRUE(file.write("text"));
        EXPECT_EQ(slurp(target), "old");  // abandoned without commit
    }
    EXPECT_EQ(slurp(target), "old");
    AtomicFile file(target);
    file.write("new ");
    file.write("text");
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(slurp(target), "new text");
    EXPECT_FALSE(file.commit());  // once only
}

TEST_F(FilesTest, WriteIntoMissingFolderFails) {
    // Missing parent folders are not created; the caller gets ENOENT.
    EXPECT_EQ(write_file_atomically(dir_ / "no" / "such" / "out.json", "x").error, ENOENT);
}

TEST_F(FilesTest, AFailedWriteSaysWhy) {
    // Mode 0555 forbids creating entries in the directory, so the temporary file cannot be made.
    // Root ignores these bits, hence the write runs unprivileged.
    fs::permissions(dir_, fs::perms(0555));
    const fs::path target = dir_ / "out.json";
    EXPECT_TRUE(test::run_unprivileged([&] { return write_file_atomically(target, "x").error == EACCES; }));
    // The bits must be restored before the second write and before TearDown, which has to delete
    // the directory. The check above is an EXPECT, so this line runs even when it fails.
    fs::permissions(dir_, fs::perms(0755));
    EXPECT_FALSE(fs::exists(target));
    const WriteResult written = write_file_atomically(target, "x");
    EXPECT_TRUE(written);
    EXPECT_EQ(written.error, 0);
}

}  // namespace
}  // namespace vokra

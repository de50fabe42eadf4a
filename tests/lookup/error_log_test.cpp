/*
 * Pins the text of an error log entry and the way it is added to a file. Timestamps are in local
 * time, so each test that formats one first sets a time zone for its own scope. The entry tests
 * compare whole strings, and the file tests read back the bytes from a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "lookup/error_log.h"
#include "lookup_support.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// 2026-01-01 00:00:00 UTC.
const Clock::time_point NEW_YEAR = Clock::time_point{} + 1767225600s;

TEST(LogTimestamp, IsLocalTimeWithMicrosecondsWhenThereAreAny) {
    const test::ScopedTimeZone utc("UTC0");
    EXPECT_EQ(log_timestamp(NEW_YEAR), "2026-01-01 00:00:00");
    EXPECT_EQ(log_timestamp(NEW_YEAR + 123456us), "2026-01-01 00:00:00.123456");
    EXPECT_EQ(log_timestamp(NEW_YEAR + 1us), "2026-01-01 00:00:00.000001");
    EXPECT_EQ(log_timestamp(NEW_YEAR + 59s + 999999us), "2026-01-01 00:00:59.999999");
    // The clock's tick may be coarser than a nanosecond, hence the cast. Whether 500 ns survive it
    // or become 0, no fraction is printed.
    EXPECT_EQ(log_timestamp(NEW_YEAR + std::chrono::duration_cast<Clock::duration>(500ns)), "2026-01-01 00:00:00")
        << "below a microsecond counts as none";
}

TEST(LogTimestamp, FollowsTheLocalZone) {
    // In this POSIX notation the sign is reversed: "JST-9" is nine hours ahead of UTC, so midnight
    // UTC reads 09:00.
    const test::ScopedTimeZone tokyo("JST-9");
    EXPECT_EQ(log_timestamp(NEW_YEAR + 250ms), "2026-01-01 09:00:00.250000");
}

TEST(LogTimestamp, BeforeTheEpochTheFractionCountsForward) {
    const test::ScopedTimeZone utc("UTC0");
    // -1.5 s has to be split into -2 s and +0.5 s, which gives 23:59:58 and .500000. Rounding
    // towards zero would give second 59 and a negative fraction.
    EXPECT_EQ(log_timestamp(Clock::time_point{} - 1500ms), "1969-12-31 23:59:58.500000");
}

TEST(ErrorLogEntry, HasTheHeaderTheStageTheDetailAndKindAndMessageLast) {
    const test::ScopedTimeZone utc("UTC0");
    EXPECT_EQ(error_log_entry(NEW_YEAR + 5us, "хата", "search", "ConnectionError",
                              "サーバーに接続できません (http://x/)", "libcurl: Couldn't connect to server"),
              "--- 2026-01-01 00:00:00.000005  word=хата\n"
              "search run failed during: search\n"
              "libcurl: Couldn't connect to server\n"
              "ConnectionError: サーバーに接続できません (http://x/)\n\n");
    // Without a detail its line is left out, not left blank, while an empty word or message keeps
    // its label.
    EXPECT_EQ(error_log_entry(NEW_YEAR, "", "show", "Error", ""),
              "--- 2026-01-01 00:00:00  word=\nsearch run failed during: show\nError: \n\n");
}

TEST(ErrorLogEntry, ControlCharactersOfWordDetailAndMessageAreEscaped) {
    const test::ScopedTimeZone utc("UTC0");
    // A line break inside a value must not start a new line of the log, or the entry could no
    // longer be told apart by its lines.
    const std::string entry = error_log_entry(NEW_YEAR, "a\r\nb\x7f", "convert", "HTTPError", "m\x1b[0m\tx",
                                              "line one\nline two");
    EXPECT_EQ(entry, "--- 2026-01-01 00:00:00  word=a\\r\\nb\\x7f\n"
                     "search run failed during: convert\n"
                     "line one\\nline two\n"
                     "HTTPError: m\\x1b[0m\\tx\n\n");
    // Five lines: header, stage, detail, kind and message, and the empty line.
    EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 5);
}

class AppendErrorLogTest : public ::testing::Test {
protected:
    test::TempFolder dir_;
};

TEST_F(AppendErrorLogTest, CreatesTheFileAndAppendsEachEntryAsGiven) {
    const auto path = dir_ / "vokra_ja_error.log";
    append_error_log(path, "first\n\n");
    EXPECT_EQ(test::read_all(path), "first\n\n");
    // The explicit length keeps the NUL in the middle and also takes in the literal's closing NUL:
    // 9 characters and 1 make 10. With the 7 bytes already in the file that gives the 17 below.
    append_error_log(path, std::string("se\0cond\n\n", 10));
    EXPECT_EQ(test::read_all(path), std::string("first\n\nse\0cond\n\n", 17)) << "bytes are written as they are";
    append_error_log(path, "");
    EXPECT_EQ(test::read_all(path).size(), 17u);
}

TEST_F(AppendErrorLogTest, KeepsWhatTheFileHeldBefore) {
    const auto path = dir_ / "log";
    test::write_all(path, "older entries\n");
    append_error_log(path, "new\n");
    EXPECT_EQ(test::read_all(path), "older entries\nnew\n");
}

TEST_F(AppendErrorLogTest, AFailureToWriteIsIgnored) {
    // The missing parent folder makes the write fail; it is not created on the way.
    EXPECT_NO_THROW(append_error_log(dir_ / "no such folder" / "log", "entry\n"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no such folder"));
    std::filesystem::create_directory(dir_ / "a folder");
    // Here the path exists but is a folder, so it cannot be opened as a file.
    EXPECT_NO_THROW(append_error_log(dir_ / "a folder", "entry\n"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a folder"));
}

}  // namespace
}  // namespace vokra

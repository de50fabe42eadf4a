/*
 * Checks the paths at which the program keeps its files, both for a given folder and for the home
 * directory. The home test points HOME at a temporary folder and compares with what AppPaths::in
 * gives for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "lookup/app_paths.h"
#include "lookup_support.h"

namespace vokra {
namespace {

// The names of the user's files are part of what users keep between versions.
TEST(AppPaths, InAFolderNamesTheFourFilesThere) {
    const std::filesystem::path folder = "/some/where";
    const AppPaths paths = AppPaths::in(folder);
    EXPECT_EQ(paths.settings, folder / ".vokra_ja.json");
    EXPECT_EQ(paths.edits, folder / ".vokra_ja_edits.json");
    EXPECT_EQ(paths.error_log, folder / "vokra_ja_error.log");
    EXPECT_EQ(paths.history, folder / ".vokra_ja_history.sqlite3");
}

TEST(AppPaths, InAnEmptyPathTheNamesStayRelative) {
    const AppPaths paths = AppPaths::in("");
    EXPECT_EQ(paths.settings, ".vokra_ja.json");
    EXPECT_TRUE(paths.history.is_relative());
}

// Replaces HOME for one test. The old value is put back in the destructor's body, before the
// members and with them the temporary folder are destroyed.
class HomeTest : public ::testing::Test {
protected:
    HomeTest() {
        // Copied into a string, since setenv may invalidate the pointer from getenv.
        if (const char* home = std::getenv("HOME")) old_ = home;
        setenv("HOME", dir_.path().c_str(), 1);
    }
    ~HomeTest() override {
        if (old_) {
            setenv("HOME", old_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    test::TempFolder dir_;
    std::optional<std::string> old_;
};

TEST_F(HomeTest, InHomeIsTheSameFilesInTheHomeDirectory) {
    const AppPaths paths = AppPaths::in_home();
    const AppPaths expected = AppPaths::in(dir_.path());
    // Normalized so that a difference in spelling, such as a doubled slash, does not count.
    EXPECT_EQ(paths.settings.lexically_normal(), expected.settings);
    EXPECT_EQ(paths.edits.lexically_normal(), expected.edits);
    EXPECT_EQ(paths.error_log.lexically_normal(), expected.error_log);
    EXPECT_EQ(paths.history.lexically_normal(), expected.history);
}

}  // namespace
}  // namespace vokra

// Processes that start together on a home with no store: none may take another's half-made
// file for a broken one, and every search of every process is kept.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "history/store.h"
#include "support/temp_folder.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace vokra {
namespace {

namespace fs = std::filesystem;

// Takes the arguments by value because posix_spawn wants writable strings; they live until the
// call returns. Gives -1 if no process was started.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

TEST(OpenStoreRace, ProcessesCreatingOneStoreAtOnceKeepEverySearch) {
    constexpr int ROUND_COUNT = 10;
    constexpr int PROCESSES = 6;
    constexpr int ITEM_COUNT = 20;
    for (int round = 0; round < ROUND_COUNT; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempFolder folder;
        const fs::path path = folder / "h.sqlite3";
        // A common moment shortly ahead, handed to each child, so that they can begin together
        // although they are spawned one after another. The system clock is used because its time
        // means the same in all processes.
        const auto start = std::chrono::system_clock::now() + std::chrono::milliseconds(150);
        const std::string start_ns = std::to_string(
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
        std::vector<pid_t> children;
        for (int p = 0; p < PROCESSES; ++p) {
            children.push_back(spawn({STORE_RACE_TOOL, path.string(), start_ns, std::to_string(ITEM_COUNT), "p" + std::to_string(p)}));
            ASSERT_GT(children.back(), 0);
        }
        // All children are waited for before the folder is examined, so no file is still being
        // made or renamed.
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
        }
        OpenReport report;
        auto store = HistoryStore::open(path, report);
        ASSERT_TRUE(store);
        std::set<std::string> words;
        // The set counts different words: 6 processes with 20 each must give 120, so the tags p0
        // to p5 have to keep their words apart. The limit of 10000 is far above that and cuts
        // nothing off.
        for (const HistoryEntry& entry : store->entries("", 10000)) words.insert(entry.word);
        EXPECT_EQ(words.size(), static_cast<std::size_t>(PROCESSES * ITEM_COUNT));
    }
}

}  // namespace
}  // namespace vokra

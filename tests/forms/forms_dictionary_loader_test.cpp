/*
 * Runs FormsDictionaryLoader on the installed dictionary, on unusable files and on a named pipe
 * that keeps a load pending until the test feeds it. Construction starts the load in the
 * background; wait_for reports its end, and state, dictionary and failure then tell the outcome.
 * Each test works in a temporary directory of its own.
 */
#include "forms/forms_dictionary_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/unprivileged.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An upper limit, not a delay: wait_for returns true as soon as loading ends, whether it succeeded
// or failed.
constexpr auto LOAD_TIMEOUT = std::chrono::milliseconds(60s);

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a mutable string, and
        // dir_ is taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "vokra-forms-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removing a file takes write permission on its directory, not on the file, so locked.dic goes
    // too although its mode is empty.
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // loader opens it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    // Feeds the real .dic into a named pipe that the loader reads. Opened for reading and
    // writing so that no write meets a pipe without a reader while the loader opens it.
    void feed(const std::string& fifo) const {
        // This descriptor also counts as a writer, so the loader sees the end of the file only
        // once it is closed below.
        const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::ifstream dic(FormsDictionaryPaths::system().dic, std::ios::binary);
        std::vector<char> block(1 << 16);
        // The last, short block makes read fail but leaves a positive gcount, so it is still
        // written; the next round counts 0 and ends the loop.
        while (dic.read(block.data(), static_cast<std::streamsize>(block.size())) || dic.gcount() > 0) {
            const char* p = block.data();
            auto left = static_cast<std::size_t>(dic.gcount());
            while (left > 0) {
                // A write may take less than was asked, so p and left advance by what it took.
                const ssize_t n = ::write(fd, p, left);
                ASSERT_GT(n, 0);
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
    }

    fs::path dir_;
};

TEST_F(LoaderTest, LoadsTheRealDictionary) {
    // Atomic because the callback increments it on the loader's thread while this thread polls it.
    std::atomic<int> finished{0};
    FormsDictionaryLoader loader(FormsDictionaryPaths::system(), [&] { ++finished; });
    ASSERT_TRUE(loader.wait_for(LOAD_TIMEOUT));
    EXPECT_EQ(loader.state(), FormsDictionaryLoader::State::ready);
    EXPECT_EQ(loader.failure(), std::nullopt);
    ASSERT_NE(loader.dictionary(), nullptr);
    EXPECT_EQ(loader.dictionary()->base_forms("котові"), std::vector<std::string>{"кіт"});
    // The callback runs after the state is published, so give it a moment beyond wait_for.
    for (int i = 0; i < 1000 && finished == 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoaderTest, AMissingOrUnusableFileFailsWithItsPath) {
    const auto real = FormsDictionaryPaths::system();
    fs::create_directory(path("folder.dic"));
    write("latin1.aff", "SET ISO8859-1\n");
    write("latin1.dic", "1\nkat\n");
    struct Case {
        FormsDictionaryPaths paths;
        std::string failing;
    };
    // Each row spoils one side. In the last both files exist, but the .aff declares an encoding
    // other than UTF-8, so the .aff is the one named.
    const std::vector<Case> cases = {
        {{path("none.aff"), real.dic}, path("none.aff")},
        {{real.aff, path("none.dic")}, path("none.dic")},
        {{real.aff, path("folder.dic")}, path("folder.dic")},
        {{path("latin1.aff"), path("latin1.dic")}, path("latin1.aff")},
    };
    for (const auto& c : cases) {
        FormsDictionaryLoader loader(c.paths);
        ASSERT_TRUE(loader.wait_for(LOAD_TIMEOUT)) << c.failing;
        EXPECT_EQ(loader.state(), FormsDictionaryLoader::State::failed);
        EXPECT_EQ(loader.dictionary(), nullptr);
        const auto failure = loader.failure();
        ASSERT_TRUE(failure) << c.failing;
        EXPECT_EQ(failure->path(), c.failing);
        EXPECT_EQ(failure->kind(), "FormsDictionaryMissing");
        EXPECT_EQ(failure->message(), "語形の辞書が見つかりません（" + c.failing + "）");
        // The literal above fixes the wording; this line keeps the exception and the separate
        // notice function from drifting apart.
        EXPECT_EQ(failure->message(), missing_dictionary_notice(c.failing));
        EXPECT_NE(failure->detail().find(c.failing), std::string::npos);
    }
}

TEST_F(LoaderTest, AnUnreadableFileFails) {
    write("locked.aff", "SET UTF-8\n");
    write("locked.dic", "1\nкіт\n");
    // mkdtemp makes the directory for its owner alone. Without execute permission for the others,
    // a process under another user could not reach locked.aff either, and the failure would not be
    // about locked.dic.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(path("locked.dic"), fs::perms::none);
    const std::string failing = path("locked.dic");
    // The constructor is what the loader runs; a child process keeps threads out of the fork.
    const bool failed_with_path = test::run_unprivileged([&] {
        // Only FormsDictionaryMissing naming locked.dic counts; a constructor that succeeds gives
        // false.
        try {
            FormsDictionary dictionary({path("locked.aff"), failing});
        } catch (const FormsDictionaryMissing& e) {
            return e.path() == failing;
        }
        return false;
    });
    EXPECT_TRUE(failed_with_path);
}

TEST_F(LoaderTest, NothingWaitsForASlowFile) {
    const std::string fifo = path("slow.dic");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<int> finished{0};
    auto loader = std::make_unique<FormsDictionaryLoader>(
        FormsDictionaryPaths{FormsDictionaryPaths::system().aff, fifo}, [&] { ++finished; });
    // The loader's thread now waits for a writer to the pipe; every query answers at once.
    EXPECT_FALSE(loader->wait_for(200ms));
    // After the timeout nothing partial shows: no dictionary, no failure and no callback.
    EXPECT_EQ(loader->state(), FormsDictionaryLoader::State::loading);
    EXPECT_EQ(loader->dictionary(), nullptr);
    EXPECT_EQ(loader->failure(), std::nullopt);
    EXPECT_EQ(finished, 0);

    feed(fifo);
    // feed returns when the last bytes are in the pipe, which is before the loader has parsed
    // them, so the end of loading still has to be awaited.
    ASSERT_TRUE(loader->wait_for(LOAD_TIMEOUT));
    EXPECT_EQ(loader->state(), FormsDictionaryLoader::State::ready);
    ASSERT_NE(loader->dictionary(), nullptr);
    EXPECT_EQ(loader->dictionary()->base_forms("книгою"), std::vector<std::string>{"книга"});
}

TEST_F(LoaderTest, GoingAwayWhileLoadingWaitsForNothing) {
    const std::string fifo = path("slow.dic");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The callback outlives the loader, so it holds its own share of the counter instead of a
    // reference into this test.
    auto finished = std::make_shared<std::atomic<int>>(0);
    // Were the destructor to wait for the thread, it would wait for a pipe that nobody feeds.
    {
        FormsDictionaryLoader loader({FormsDictionaryPaths::system().aff, fifo}, [finished] { ++*finished; });
    }
    EXPECT_EQ(*finished, 0);
    // Feeding the pipe lets the abandoned thread finish. Its callback still comes, once, though
    // the loader is gone; the loop allows it at least 60 seconds.
    feed(fifo);
    for (int i = 0; i < 60000 && *finished == 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(*finished, 1);
}

}  // namespace
}  // namespace vokra

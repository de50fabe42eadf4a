// Runs only through dbus_session.sh: SecretService.* with an unlocked gnome-keyring,
// NoSecretService.* with none, NoSessionBus.* with no bus at all.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/keychain_store.h"
#include "app/window/main_window.h"
#include "site/searcher.h"

namespace vokra {
namespace {

// Turns the callback operations of KeychainStore into calls that wait while the event loop runs,
// and checks their answers in three surroundings. The SecretService cases share one keyring and
// remove what they stored, since a leftover entry would break the cases that expect it absent. The
// NoSessionBus cases count the forks of the process to see when the store is asked again and on
// which thread.
constexpr int PATIENCE_MS = 10000;

// The answer of one operation, kept in a shared slot so that an answer that comes after a
// failed wait has somewhere to go.
template <typename Answer>
std::optional<Answer> wait_for_answer(const std::function<void(std::function<void(Answer)>)>& start) {
    // The callback holds its own reference to the slot, so the slot outlives this function if the
    // wait gives up first.
    auto slot = std::make_shared<std::optional<Answer>>();
    start([slot](Answer answer) { *slot = std::move(answer); });
    // qWaitFor runs the event loop, through which an answer can reach this thread. An empty result
    // means that none came in time.
    if (!QTest::qWaitFor([&] { return slot->has_value(); }, PATIENCE_MS)) return std::nullopt;
    return *slot;
}

// The two levels differ: an empty outer value means no answer in time, an empty inner one means
// the store answered that there is no such entry.
std::optional<std::optional<std::string>> read(CredentialStore& store, const std::string& entry) {
    return wait_for_answer<std::optional<std::string>>([&](auto done) { store.read(entry, done); });
}

// Has three outcomes: true, false, or empty on a timeout. Empty equals neither true nor false, so
// a timeout fails either expectation.
std::optional<bool> store_secret(CredentialStore& store, const std::string& entry, const std::string& secret) {
    return wait_for_answer<bool>([&](auto done) { store.store(entry, secret, done); });
}

std::optional<bool> remove(CredentialStore& store, const std::string& entry) {
    return wait_for_answer<bool>([&](auto done) { store.remove(entry, done); });
}

using Read = std::optional<std::optional<std::string>>;

TEST(SecretService, StoresReadsBackReplacesAndDeletes) {
    KeychainStore store;
    EXPECT_EQ(store_secret(store, "google_api_key", "AIza-キー-1"), true);
    EXPECT_EQ(store_secret(store, "deepl_api_key", "deepl:fx"), true);
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>("AIza-キー-1")));
    // Storing under a name in use must replace the value, and the later removal of this entry must
    // leave deepl_api_key as it was.
    EXPECT_EQ(store_secret(store, "google_api_key", "second"), true);
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>("second")));
    EXPECT_EQ(remove(store, "google_api_key"), true);
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>()));
    EXPECT_EQ(read(store, "deepl_api_key"), Read(std::optional<std::string>("deepl:fx")));
    EXPECT_EQ(remove(store, "deepl_api_key"), true);
}

TEST(SecretService, AnEntryNeverStoredReadsAsAbsent) {
    KeychainStore store;
    EXPECT_EQ(read(store, "never_stored"), Read(std::optional<std::string>()));
}

TEST(SecretService, EntriesOfAnotherServiceAreNotOurs) {
    KeychainStore ours;
    // Same entry name under a different service name: the lookup must tell them apart by service,
    // or "theirs" would be read below.
    KeychainStore theirs("another-application");
    EXPECT_EQ(store_secret(theirs, "google_api_key", "theirs"), true);
    EXPECT_EQ(read(ours, "google_api_key"), Read(std::optional<std::string>()));
    EXPECT_EQ(remove(theirs, "google_api_key"), true);
}

TEST(SecretService, TheWindowTakesAKeyOverFromTheSettingsIntoTheKeyring) {
    QTemporaryDir home;
    const std::filesystem::path settings = std::filesystem::path(home.path().toStdString()) / ".vokra_ja.json";
    // The temporary stream is closed at the end of this statement, so the window finds the whole
    // file.
    std::ofstream(settings) << R"({"deepl_key": "from-file"})";
    {
        MainWindow window({std::make_shared<VokraSearcher>("http://127.0.0.1:9/"), std::make_shared<KeychainStore>(),
                           AppPaths::in(settings.parent_path()), nullptr, nullptr, {}, {}});
        KeychainStore check;
        // The window moves the key asynchronously, so the keyring is read again and again until
        // the key shows up. A separate store does the reading, which proves that the value left
        // the window's own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return read(check, "deepl_api_key") == Read("from-file"); }, PATIENCE_MS));
        // Saved only once the key is in the keyring. The block then ends the window before the
        // file is read.
        window.save_settings();
    }
    std::ifstream in(settings);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches the whole text, so the key may not remain under any name.
    EXPECT_EQ(written.find("from-file"), std::string::npos);
    KeychainStore store;
    EXPECT_EQ(remove(store, "deepl_api_key"), true);
}

TEST(SecretService, WaitingForWritesLetsThemReachTheStore) {
    {
        KeychainStore store;
        // No callback is given, so wait_for_writes is the one way here to know that both writes
        // are through before the store is destroyed.
        store.store("google_api_key", "at-exit");
        store.remove("deepl_api_key");
        store.wait_for_writes(std::chrono::milliseconds(PATIENCE_MS));
    }
    KeychainStore store;
    // A new store has nothing in memory from the first, so the value must come from the keyring.
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>("at-exit")));
    EXPECT_EQ(remove(store, "google_api_key"), true);
}

TEST(NoSecretService, ReadsAnswerAbsent) {
    KeychainStore store;
    // Without a service a read gives the same answer as for an entry never stored; the caller is
    // not left waiting.
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>()));
    EXPECT_EQ(read(store, "deepl_api_key"), Read(std::optional<std::string>()));
}

TEST(NoSecretService, WritesAnswerThatTheyFailed) {
    KeychainStore store;
    EXPECT_EQ(store_secret(store, "google_api_key", "secret"), false);
    EXPECT_EQ(remove(store, "google_api_key"), false);
    // Failed writes are answered writes: waiting for them ends at once.
    store.store("google_api_key", "secret");
    QElapsedTimer waited;
    waited.start();
    store.wait_for_writes(std::chrono::milliseconds(PATIENCE_MS));
    // A wait that ran to its limit would take 10000 ms, so staying under 5000 ms shows that it
    // ended early.
    EXPECT_LT(waited.elapsed(), PATIENCE_MS / 2);
}

// Every fork of the process, and whether one was made on the GUI thread.
std::atomic<int> forks{0};
// Atomic, as is the counter, because the handler runs on whichever thread forks.
std::atomic<bool> forked_on_gui_thread{false};
pid_t gui_thread = 0;

// Registered as the prepare handler, which runs in the forking thread just before the fork, so
// gettid names the thread that asked for it.
void count_fork() {
    ++forks;
    if (::gettid() == gui_thread) forked_on_gui_thread = true;
}

class NoSessionBus : public ::testing::Test {
protected:
    // Once for the suite: fork handlers cannot be unregistered, and one registration per case
    // would count each fork several times. The thread id is set first, so the handler never
    // compares with 0.
    static void SetUpTestSuite() {
        gui_thread = ::gettid();
        ASSERT_EQ(::pthread_atfork(count_fork, nullptr, nullptr), 0);
    }
};

TEST_F(NoSessionBus, TheStoreIsAskedOffTheGuiThreadAndNotAgainOnceUnavailable) {
    KeychainStore store;
    EXPECT_EQ(read(store, "google_api_key"), Read(std::optional<std::string>()));
    // The first request may fork while it looks for a bus, so the count starts after it. The loop
    // then mixes writes with reads of another entry, as unavailability must hold for the whole
    // store and not for one entry.
    const int after_first = forks;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store_secret(store, "google_api_key", "secret"), false);
        EXPECT_EQ(read(store, "deepl_api_key"), Read(std::optional<std::string>()));
    }
    EXPECT_EQ(forks, after_first) << "the store said it was unavailable and was not asked again";
    EXPECT_FALSE(forked_on_gui_thread);
}

TEST_F(NoSessionBus, ASearchMakesNoFork) {
    QTemporaryDir home;
    const std::filesystem::path folder(home.path().toStdString());
    auto keys = std::make_shared<KeychainStore>();
    // The window shares this store with the test, so the test can queue its own write behind the
    // window's reads.
    MainWindow window({std::make_shared<VokraSearcher>("http://127.0.0.1:9/"), keys, AppPaths::in(folder), nullptr, nullptr, {}, {}});
    // The keys' first reads have been answered: a write now is answered after them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store_secret(*keys, "probe", "x").has_value(); }, PATIENCE_MS));
    // Taken after the start-up reads, so that forks made by them do not count against the
    // searches.
    const int before = forks;
    // What a search does with the keys and the settings.
    for (int search = 0; search < 3; ++search) window.save_settings();
    keys->wait_for_writes(std::chrono::milliseconds(PATIENCE_MS));
    // Leaves time for work begun late, which the wait for writes would not cover, to show up in
    // the count.
    QTest::qWait(200);
    EXPECT_EQ(forks, before);
    EXPECT_FALSE(forked_on_gui_thread);
}

}  // namespace
}  // namespace vokra

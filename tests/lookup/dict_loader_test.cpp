/*
 * Checks that loading a site's dictionary list posts exactly one closure to the caller's queue,
 * and that this closure hands over either the list or a failure text. The fixture joins a local
 * fake server, a recording queue and an Outcome that both callbacks fill, so a test sets up the
 * page, loads, runs the queue and reads the outcome. All tests but the last call the loader on
 * their own thread; the last one starts the real loader thread and gives it shared ownership of
 * the queue and the searcher.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "lookup/dict_loader.h"
#include "lookup/site_address.h"
#include "lookup_support.h"
#include "support/fake_server.h"

namespace vokra {
namespace {

// The second label has a space on each side, so the list expected from this page also shows that
// labels are trimmed.
constexpr const char* HOME_WITH_LIST =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option>"
    "<option value=\"uk-en\"> Українсько-англійський </option></select></form></body></html>";

constexpr const char* PAGE_WITHOUT_LIST =
    "<html><body><form action=\"/search\"><input type=\"text\" name=\"q\"></form></body></html>";

// What the loader handed over: the list, or the failure's status text.
struct Outcome {
    // Optional, so that an empty list handed over can be told from no list at all.
    std::optional<DictionaryList> list;
    std::optional<std::string> failure;
    // Both callbacks count here, so a load that called each of them once would give 2 and fail the
    // checks for 1.
    int calls = 0;
};

class DictLoaderTest : public ::testing::Test {
protected:
    void serve(std::string page) {
        // The handler owns its text, because it answers requests long after this function has
        // returned.
        site_.on("/", [page = std::move(page)](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html; charset=utf-8");
        });
    }
    ApplyList apply() {
        return [this](DictionaryList list) {
            ++outcome_.calls;
            outcome_.list = std::move(list);
        };
    }
    ShowFailure fail() {
        return [this](std::string text) {
            ++outcome_.calls;
            outcome_.failure = std::move(text);
        };
    }
    // Loads from `url` on this thread; nothing reaches the outcome before the queue is run.
    void load(const std::string& url) {
        VokraSearcher searcher(url);
        load_dicts(searcher, queue_, apply(), fail());
        EXPECT_EQ(outcome_.calls, 0) << "the outcome is posted, not handed over on the loader's thread";
        // The queue's count includes closures that have already run, so this check fits only the
        // first load of a test.
        EXPECT_EQ(queue_.posted(), 1u) << "exactly one closure";
        queue_.run_all();
        EXPECT_EQ(outcome_.calls, 1);
    }

    test::FakeServer site_;
    test::RecordingQueue queue_;
    Outcome outcome_;
};

TEST_F(DictLoaderTest, TheSitesListIsApplied) {
    serve(HOME_WITH_LIST);
    load(site_.url("/"));
    ASSERT_TRUE(outcome_.list);
    EXPECT_EQ(*outcome_.list,
              (DictionaryList{{"en-uk", "Англо-український"}, {"uk-en", "Українсько-англійський"}}));
    EXPECT_FALSE(outcome_.failure);
    EXPECT_EQ(site_.count("/"), 1u);
}

TEST_F(DictLoaderTest, APageWithoutAListGivesAnEmptyList) {
    serve(PAGE_WITHOUT_LIST);
    load(site_.url("/"));
    ASSERT_TRUE(outcome_.list);
    EXPECT_TRUE(outcome_.list->empty());
    EXPECT_FALSE(outcome_.failure);
}

TEST_F(DictLoaderTest, AnHttpFailureSaysTheSiteCannotBeReached) {
    site_.on("/", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    load(site_.url("/"));
    EXPECT_FALSE(outcome_.list);
    ASSERT_TRUE(outcome_.failure);
    // Only the beginning is compared, which leaves the wording after the status code free.
    EXPECT_TRUE(outcome_.failure->starts_with("サイトに接続できません: HTTP 503")) << *outcome_.failure;
}

TEST_F(DictLoaderTest, ARefusedConnectionSaysTheSiteCannotBeReached) {
    std::string url;
    {
        // The server is gone at the end of this block, which leaves an address where nothing
        // listens any more.
        test::FakeServer gone;
        url = gone.url("/");
    }
    load(url);
    EXPECT_FALSE(outcome_.list);
    ASSERT_TRUE(outcome_.failure);
    EXPECT_EQ(*outcome_.failure, "サイトに接続できません: サーバーに接続できません (" + url + ")");
}

TEST_F(DictLoaderTest, AnUnsetSiteAddressAsksNothingAndGivesTheUnsetStatus) {
    // The second address shows that the host is matched whatever its case and with a closing dot.
    for (const char* url : {"https://dictionary.invalid/", "http://x.INVALID./"}) {
        SCOPED_TRACE(url);
        outcome_ = {};
        queue_.run_all();
        // The count keeps growing over the rounds: 0 here in the first, 1 in the second. That is
        // also why load(), which expects exactly 1, cannot be used.
        const std::size_t before = queue_.posted();
        VokraSearcher searcher(url);
        load_dicts(searcher, queue_, apply(), fail());
        EXPECT_EQ(queue_.posted(), before + 1);
        queue_.run_all();
        EXPECT_EQ(outcome_.calls, 1);
        EXPECT_EQ(outcome_.failure, std::optional<std::string>(UNSET_SITE_STATUS));
        EXPECT_FALSE(outcome_.list);
        EXPECT_EQ(searcher.last_html(), "");
    }
}

TEST_F(DictLoaderTest, TheLoaderThreadPostsOnceAndKeepsItsSearcherAliveUntilItEnds) {
    serve(HOME_WITH_LIST);
    auto queue = std::make_shared<test::RecordingQueue>();
    auto searcher = std::make_shared<VokraSearcher>(site_.url("/"));
    // Watches without owning. The test's own pointer is moved into the loader below, so this
    // expires only when the loader's side lets go.
    const std::weak_ptr<VokraSearcher> watched = searcher;
    const auto caller = std::this_thread::get_id();
    std::optional<std::thread::id> applied_on;
    start_dict_loader(std::move(searcher), queue, [&](DictionaryList list) {
        applied_on = std::this_thread::get_id();
        outcome_.list = std::move(list);
        ++outcome_.calls;
    }, fail());

    ASSERT_TRUE(queue->run_until([&] { return outcome_.calls > 0; }));
    EXPECT_EQ(applied_on, caller) << "the closure runs where the queue is run";
    ASSERT_TRUE(outcome_.list);
    EXPECT_EQ(outcome_.list->size(), 2u);
    // The thread lets go of the searcher once it is done.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The list can arrive while the thread is still finishing, so the release is polled for, up to
    // ten seconds.
    while (!watched.expired() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(watched.expired());
    // Read after the thread has let go of its searcher, so a second closure posted before that
    // would be counted.
    EXPECT_EQ(queue->posted(), 1u);
    EXPECT_EQ(outcome_.calls, 1);
}

}  // namespace
}  // namespace vokra

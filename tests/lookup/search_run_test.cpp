/*
 * Runs whole search jobs against fake servers and checks what a job reports, in which order, and
 * what it logs. Each run takes place on a worker thread, with callbacks that append to one event
 * list; the closures posted meanwhile wait in a recording queue until the worker has been joined,
 * then run on the test's thread. Tests replace a page or handler before the run to provoke a
 * warning, an HTTP error, a dead connection or a bad reply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lookup/search_run.h"
#include "lookup/search_status.h"
#include "lookup_support.h"
#include "site/searcher.h"
#include "support/fake_server.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;

constexpr const char* HOME_PAGE =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\">"
    "<select name=\"dict\"><option value=\"en-uk\">Англо-український</option>"
    "<option value=\"uk-en\">Українсько-англійський</option></select></form></body></html>";

// A heading with a grammar label and a sense line, amid noise that extraction drops.
constexpr const char* RESULT_PAGE =
    "<html><body><nav>menu</nav><div id=\"content\">"
    "<h2>хата n. house</h2><p>1) дім (home; cottage)</p>"
    "</div><footer>© 2024</footer></body></html>";

constexpr const char* TRANSLATING = "英語部分を翻訳中…";

// What `converted` was handed, on which thread, and how many closures had been posted before.
struct Converted {
    std::vector<ResultRow> rows;
    std::string status;
    std::string engine;
    std::thread::id thread;
    // Read before converted posts its own closure, so it counts just what the job had queued by
    // then: 2 in a successful run.
    std::size_t posted_before = 0;
};

// Each row as "kind: its whole text / its Japanese pieces", whichever way it is cut into pieces.
std::vector<std::string> described(const std::vector<ResultRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string text;
        std::string japanese;
        for (const auto& piece : row.pieces) {
            text += piece.text;
            // The blank goes before each Japanese piece, so "名 訳house" as one piece, or as 名, a
            // plain blank and 訳house, both end as "/ 名 訳house". A row without Japanese ends in a
            // bare " /".
            if (piece.is_ja) japanese += " " + piece.text;
        }
        out.push_back(row.kind + ": " + text + " /" + japanese);
    }
    return out;
}

class SearchRunTest : public ::testing::Test {
protected:
    // Sets the handlers for a successful run. A test that registers the same path again before its
    // run gets its own handler instead.
    SearchRunTest() {
        serve_page(HOME_PAGE, "/");
        serve_page(RESULT_PAGE, "/search");
        services_.on(test::FREE_PATH, test::free_service());
    }

    void serve_page(std::string page, const std::string& path) {
        site_.on(path, [page = std::move(page)](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html; charset=utf-8");
        });
    }

    std::filesystem::path log_path() const { return dir_ / ERROR_LOG_NAME; }
    std::string log() const { return test::read_all(log_path()); }

    SearchServices services(const std::string& engine = "auto") const {
        const std::string root = services_.url("");
        TranslatorOptions options;
        options.cache_path = dir_ / "cache.json";
        options.roots = {root, root, root, root};
        options.keyed_timeout = 5000ms;
        options.free_timeout = 5000ms;
        options.free_pause = 0ms;
        return {std::make_shared<VokraSearcher>(site_.url("/")), std::make_shared<Translator>("", "", engine, options),
                log_path()};
    }

    // The callbacks append to events_ without a lock. That works because the job posts status,
    // fetched, network_failure and finished to queue_, which is emptied on the test's thread;
    // converted is called directly on the worker.
    SearchSteps steps() {
        SearchSteps s;
        s.status = [this](std::string text) { events_.push_back("status " + text); };
        s.fetched = [this] { events_.push_back("fetched"); };
        s.network_failure = [this](std::string kind, std::string message) {
            events_.push_back("network_failure " + kind + " " + message);
        };
        s.finished = [this] { events_.push_back("finished"); };
        // As the owner does: builds on the worker, then posts what it shows.
        s.converted = [this](RunOutcome outcome) {
            // Recorded before the possible throw, so a test can see that converted was reached.
            // The throw in turn comes before the post, so "shown" never enters the queue when
            // showing fails.
            converted_ = Converted{std::move(outcome.rows), std::move(outcome.status), std::move(outcome.engine),
                                   std::this_thread::get_id(), queue_.posted()};
            if (throw_in_converted_) throw std::runtime_error("the document could not be built");
            queue_.post([this] { events_.push_back("shown"); });
        };
        return s;
    }

    // Runs the job on a worker of its own, then runs what it posted, in order, on this thread.
    void run(SearchJob job, const SearchServices& with) {
        std::thread worker([&] { run_search_job(job, with, queue_, steps()); });
        // Taken before join, since a joined thread no longer has an id of its own.
        worker_ = worker.get_id();
        worker.join();
        // Runs after the join, so converted_ is fully written and the queue complete before
        // anything is read here.
        queue_.run_all();
    }
    void run(const std::string& word, bool keep_english = false, const std::string& engine = "auto") {
        // The first nullptr is the abandon flag, which an ordinary run does without. The key joins
        // dictionary and word with a bar, as in "en-uk|хата".
        run(SearchJob{word, std::string("en-uk"), "en-uk|" + word, keep_english, nullptr, nullptr, {}}, services(engine));
    }

    test::TempFolder dir_;
    test::FakeServer site_;
    test::FakeServer services_;
    test::RecordingQueue queue_;
    std::vector<std::string> events_;
    // Stays empty until converted is called, which is how tests tell that no rows were handed
    // over.
    std::optional<Converted> converted_;
    bool throw_in_converted_ = false;
    std::thread::id worker_;
};

TEST_F(SearchRunTest, ASuccessfulRunFetchesConvertsOnTheWorkerAndFinishesLast) {
    run("хата");
    EXPECT_EQ(events_, (std::vector<std::string>{"fetched", std::string("status ") + TRANSLATING, "shown", "finished"}));
    ASSERT_TRUE(converted_);
    EXPECT_EQ(converted_->thread, worker_) << "the rows are handed over on the worker";
    EXPECT_EQ(converted_->posted_before, 2u) << "after the fetch and the translating status";
    EXPECT_EQ(converted_->status, "「хата」完了（Google翻訳（無料））");
    EXPECT_EQ(converted_->engine, "free");
    // The label n. becomes 名, and the fake service puts 訳 before what it translates. In the sense
    // line home and cottage are translated one by one, while 1), дім and the punctuation stay as
    // they are.
    EXPECT_EQ(described(converted_->rows),
              (std::vector<std::string>{"head: хата 名 訳house / 名 訳house", "text: 1) дім (訳home; 訳cottage) / 訳home 訳cottage"}));
    EXPECT_FALSE(std::filesystem::exists(log_path())) << "a run that succeeds logs nothing";
}

TEST_F(SearchRunTest, TheWordAndTheDictionaryGoToTheSite) {
    run("хата");
    const auto requests = site_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/search");
    // This is хата as percent-encoded UTF-8, two bytes a letter: х is D1 85, а is D0 B0, т is D1
    // 82.
    EXPECT_NE(requests[1].body.find("q=%D1%85%D0%B0%D1%82%D0%B0"), std::string::npos) << requests[1].body;
    EXPECT_NE(requests[1].body.find("dict=en-uk"), std::string::npos) << requests[1].body;
}

TEST_F(SearchRunTest, KeepEnglishKeepsTheEnglishInBracketsAfterItsTranslation) {
    run("хата", true);
    ASSERT_TRUE(converted_);
    // The brackets also appear after the slash, so the kept English belongs to the Japanese pieces
    // and not to the plain text.
    EXPECT_EQ(described(converted_->rows),
              (std::vector<std::string>{"head: хата 名［n.］ 訳house［house］ / 名［n.］ 訳house［house］",
                                        "text: 1) дім (訳home［home］; 訳cottage［cottage］) / 訳home［home］ 訳cottage［cottage］"}));
}

TEST_F(SearchRunTest, ATranslationWarningComesAsTheCompletionStatus) {
    run("хата", false, "google");  // the API without a key
    ASSERT_TRUE(converted_);
    EXPECT_EQ(converted_->status, "⚠ 一部未翻訳: Google APIキーが入力されていません。");
    EXPECT_EQ(events_.back(), "finished");
    EXPECT_TRUE(services_.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(log_path())) << "a warning is no failure";
}

// An empty result is a success: converted is still called and the translating status still
// appears, but the final status says the word was not found.
TEST_F(SearchRunTest, APageWithoutLinesIsConvertedToNoRowsAndNamesNoEngine) {
    serve_page("<html><body><div id=\"content\"> </div><footer>© x</footer></body></html>", "/search");
    run("пусто");
    ASSERT_TRUE(converted_);
    EXPECT_TRUE(converted_->rows.empty());
    EXPECT_EQ(converted_->status, "「пусто」は見つかりませんでした");
    EXPECT_EQ(converted_->engine, "");
    EXPECT_EQ(events_, (std::vector<std::string>{"fetched", std::string("status ") + TRANSLATING, "shown", "finished"}));
}

// An answer with an error status does not count as a network failure, so network_failure is not
// called; fetched is missing because the search stage did not complete.
TEST_F(SearchRunTest, AnHttpFailureIsLoggedAndPostsTheFailureStatusOnly) {
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    run("вода");
    EXPECT_FALSE(converted_);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_TRUE(events_[0].starts_with("status エラー: HTTPError: HTTP 500")) << events_[0];
    EXPECT_EQ(events_[1], "finished");

    const std::string entry = log();
    EXPECT_TRUE(entry.starts_with("--- ")) << entry;
    EXPECT_NE(entry.find("  word=вода\nsearch run failed during: search\n"), std::string::npos) << entry;
    EXPECT_TRUE(entry.ends_with("\n\n")) << entry;
    EXPECT_EQ(entry.find("--- ", 1), std::string::npos) << "one entry";
    // The status shows the log's last line.
    const std::string described = entry.substr(0, entry.size() - 2);
    // With the two closing newlines taken off, rfind stops at the newline before the last line, so
    // the compared part starts at "HTTPError: HTTP 500".
    EXPECT_EQ("status エラー: " + described.substr(described.rfind('\n') + 1) + "（詳細は vokra_ja_error.log）",
              events_[0]);
}

TEST_F(SearchRunTest, ANetworkFailurePostsTheStatusThenNetworkFailure) {
    std::string gone;
    {
        // Gives a well-formed address where nothing listens any more: the server is gone at the
        // end of the block, while the string lives on.
        test::FakeServer closed;
        gone = closed.url("/gone");
    }
    // The site answers and the connection after the redirect fails, so the message must name the
    // address redirected to, not the one first asked.
    site_.on("/search", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(gone, 302); });
    run("вода");
    const std::string message = "サーバーに接続できません (" + gone + ")";
    EXPECT_EQ(events_, (std::vector<std::string>{"status エラー: ConnectionError: " + message + "（詳細は vokra_ja_error.log）",
                                                 "network_failure ConnectionError " + message, "finished"}));
    EXPECT_FALSE(converted_);
    const std::string entry = log();
    EXPECT_NE(entry.find("\nlibcurl: "), std::string::npos) << "the library's words go to the log only: " << entry;
    EXPECT_TRUE(entry.ends_with("\nConnectionError: " + message + "\n\n")) << entry;
}

// Unlike a missing key, which ends as a warning, a reply that is not JSON fails the convert stage.
// By then fetched has been posted, and it stays in the events.
TEST_F(SearchRunTest, AFailureAfterTheFetchIsLoggedWithItsStage) {
    services_.on(test::FREE_PATH, [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not json</html>", "text/html");
    });
    run("хата");
    EXPECT_FALSE(converted_);
    ASSERT_EQ(events_.size(), 4u) << ::testing::PrintToString(events_);
    EXPECT_EQ(events_[0], "fetched");
    EXPECT_EQ(events_[1], std::string("status ") + TRANSLATING);
    EXPECT_TRUE(events_[2].starts_with("status エラー: ")) << events_[2];
    EXPECT_EQ(events_[3], "finished");
    EXPECT_NE(log().find("search run failed during: convert\n"), std::string::npos) << log();
}

TEST_F(SearchRunTest, AFailureWhileShowingIsLoggedAsAnError) {
    throw_in_converted_ = true;
    run("хата");
    ASSERT_TRUE(converted_);
    EXPECT_EQ(events_, (std::vector<std::string>{"fetched", std::string("status ") + TRANSLATING,
                                                 "status エラー: Error: the document could not be built（詳細は vokra_ja_error.log）",
                                                 "finished"}));
    const std::string entry = log();
    EXPECT_NE(entry.find("search run failed during: show\nError: the document could not be built\n\n"),
              std::string::npos)
        << entry;
}

TEST_F(SearchRunTest, EveryFailureIsAppendedToTheLog) {
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 502; });
    test::write_all(log_path(), "earlier\n\n");
    run("a");
    run("b");
    const std::string entries = log();
    EXPECT_TRUE(entries.starts_with("earlier\n\n--- ")) << entries;
    EXPECT_NE(entries.find("word=a\n"), std::string::npos);
    EXPECT_NE(entries.find("word=b\n"), std::string::npos);
}

TEST_F(SearchRunTest, ALogThatCannotBeWrittenStillGivesTheFailureStatus) {
    site_.on("/search", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    SearchServices with = services();
    // The folder "gone" is not created, so the log cannot be opened. The HTTPError must still
    // reach the status, and finished must still follow.
    with.error_log = dir_ / "gone" / ERROR_LOG_NAME;
    run(SearchJob{"вода", std::nullopt, "None|вода", false, nullptr, nullptr, {}}, with);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_TRUE(events_[0].starts_with("status エラー: HTTPError")) << events_[0];
    EXPECT_EQ(events_[1], "finished");
}

TEST_F(SearchRunTest, AnAbandonedRunIsCutAndWritesNoLogEntry) {
    // Held by the handler too: the server's thread may still be leaving it when the test ends.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool release = false;
        std::atomic<int> arrived{0};
    };
    auto gate = std::make_shared<Gate>();
    site_.on("/search", [gate](const httplib::Request&, httplib::Response& res) {
        ++gate->arrived;
        std::unique_lock lock(gate->m);
        // The predicate covers a release set before the wait begins as well as a spurious wake-up.
        gate->cv.wait(lock, [&] { return gate->release; });
        res.set_content(RESULT_PAGE, "text/html; charset=utf-8");
    });
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    SearchServices with = services();
    // Time-outs far beyond the test's own, so that only the flag can end the wait.
    with.searcher = std::make_shared<VokraSearcher>(site_.url("/"), Timeouts{60000ms, 60000ms});
    // The run helper does not fit here: it joins the worker before returning, and the flag has to
    // change while the request is pending.
    std::thread worker([&] {
        run_search_job(SearchJob{"хата", std::string("en-uk"), "en-uk|хата", false, abandoned, nullptr, {}}, with, queue_, steps());
    });
    while (gate->arrived == 0) std::this_thread::sleep_for(5ms);
    // Set once the handler has counted the request, so the run is cut in mid-wait and not before
    // it began.
    abandoned->store(true);
    // Joined while the handler is still held, which proves that the flag ended the run and not a
    // reply. Releasing the gate first would lose that.
    worker.join();
    {
        std::lock_guard lock(gate->m);
        gate->release = true;
    }
    gate->cv.notify_all();
    queue_.run_all();
    EXPECT_EQ(events_, std::vector<std::string>{"finished"}) << "neither a status nor a network failure";
    EXPECT_FALSE(converted_);
    EXPECT_FALSE(std::filesystem::exists(log_path())) << log();
}

}  // namespace
}  // namespace vokra

// translate_many: what is sent, in which batches, to which engines, and what comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>

#include <sys/stat.h>

#include "translate/engine_fakes.h"
#include "translate/reply_json.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;
using test::EngineFixture;
using Texts = std::vector<std::string>;

// Adds a way to stop a run in the middle of its exchange, so that tests can call the translator
// while it is busy. A test calls held_run(), does its checks, then let_go(), and only then
// collects the result.
class TranslateMany : public ::testing::Test, public EngineFixture {
protected:
    // A translation of "cat" by `tr`, under way once this returns: its call waits at the
    // service until let_go().
    std::future<std::unordered_map<std::string, std::string>> held_run(Translator& tr) {
        // A promise can only be moved, so it is held by a shared pointer to keep the handler
        // copyable.
        auto entered = std::make_shared<std::promise<void>>();
        std::future<void> at_service = entered->get_future();
        free.on(test::FREE_PATH, test::first_calls(1, [entered, released = released_](const httplib::Request& req,
                                                                                      httplib::Response& res) {
            // A promise accepts one value, and a second set_value() would throw. first_calls(1,
            // ...) keeps this handler to the first request, and later ones get the normal service.
            entered->set_value();
            released.wait();
            test::free_service()(req, res);
        }, test::free_service()));
        // The translator is captured by reference and must outlive the run. The future from
        // std::async waits in its destructor, so a test that returns before let_go() would block
        // there.
        auto run = std::async(std::launch::async, [&tr] { return tr.translate_many({"cat"}); });
        // Without this wait the caller could act before the run has started, and its checks would
        // prove nothing about a busy translator.
        at_service.wait();
        return run;
    }
    // Can be called once per test, since the promise takes a single value.
    void let_go() { release_.set_value(); }

    // Must be declared before released_, whose initializer takes the future from it.
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

// Distinct texts t0, t1, ..., so none are merged as duplicates and a batch can be recognised by
// its first text.
Texts numbered(int n) {
    Texts texts;
    for (int i = 0; i < n; ++i) texts.push_back("t" + std::to_string(i));
    return texts;
}

// A prefix different from the default 訳 shows which engine translated a text.
std::string deepl_ja(const std::string& text) { return "DL" + text; }

TEST_F(TranslateMany, NothingToSendMeansNoExchangeAndNoWrite) {
    // The odd spacing is deliberate: rewriting the file would normalise it, and the comparison at
    // the end would notice even if the content were the same.
    const std::string file = "{ \"house\" : \"家\" ,\n \"empty\": \"\" }";
    put_cache(file);
    auto tr = make("", "", "google");  // a missing key goes unreported when nothing is planned
    EXPECT_TRUE(tr->translate_many({}).empty());
    EXPECT_EQ(tr->status().last_engine, "cache");

    // Cached texts and built-in labels together leave nothing to plan. The repeated "house" is a
    // single key of the answer.
    const auto answer = tr->translate_many({"house", "n.", "empty", "house", "etc."});
    EXPECT_EQ(answer, (std::unordered_map<std::string, std::string>{{"house", "家"}, {"n.", "名"}, {"empty", ""}, {"etc.", "など"}}));
    EXPECT_EQ(tr->status().last_engine, "cache");
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_EQ(total_requests(), 0u);
    EXPECT_EQ(cache_text(), file);
}

TEST_F(TranslateMany, SendsEachNewTextOnceAndNeverTheLabels) {
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make();
    const auto answer = tr->translate_many({"cat", "n.", "dog", "cat", "pl", "v.", "dog"});
    ASSERT_EQ(free.requests().size(), 1u);
    // New texts go in order of first appearance, joined by an encoded line feed (%0A) in a single
    // q. The labels are answered locally and do not reach the cache file either.
    EXPECT_EQ(free.requests()[0].query, "client=gtx&sl=en&tl=ja&dt=t&q=cat%0Adog");
    EXPECT_EQ(answer, (std::unordered_map<std::string, std::string>{
                          {"cat", "訳cat"}, {"n.", "名"}, {"dog", "訳dog"}, {"pl", "複"}, {"v.", "動"}}));
    EXPECT_EQ(cache_text(), R"({"cat": "訳cat", "dog": "訳dog"})");
}

// An empty translation counts as a hit. Testing the value for emptiness instead of looking for the
// entry would send "cat" again with each run.
TEST_F(TranslateMany, CachedEmptyTranslationIsNotSentAgain) {
    put_cache(R"({"cat": ""})");
    free.on(test::FREE_PATH, test::free_service());
    const auto answer = make()->translate_many({"cat", "dog"});
    EXPECT_EQ(answer.at("cat"), "");
    EXPECT_EQ(answer.at("dog"), "訳dog");
    EXPECT_EQ(free.requests().at(0).query, "client=gtx&sl=en&tl=ja&dt=t&q=dog");
}

TEST_F(TranslateMany, PlanningFailureBecomesTheWarning) {
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make();
    tr->translate_many({"cat"});
    ASSERT_EQ(tr->status().last_engine, "free");

    tr->set_settings("D", "", "google");
    // "dog" is new, so an engine has to be planned, and the chosen one has no key. The text comes
    // back as it was, and last_engine, the request count and the file stay as the earlier run left
    // them.
    const auto answer = tr->translate_many({"cat", "dog"});
    EXPECT_EQ(answer.at("dog"), "dog");
    EXPECT_EQ(tr->status().warning, "Google APIキーが入力されていません。");
    EXPECT_EQ(tr->status().last_engine, "free");
    EXPECT_EQ(total_requests(), 1u);
    EXPECT_EQ(cache_text(), R"({"cat": "訳cat"})");

    tr->set_settings("", "G", "deepl");
    tr->translate_many({"dog"});
    EXPECT_EQ(tr->status().warning, "DeepL APIキーが入力されていません。");

    // A run answered from the cache plans no engine, so it clears the old warning even though the
    // DeepL key is still missing.
    tr->translate_many({"cat"});
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_EQ(tr->status().last_engine, "cache");
}

// 150 new texts, "auto" with both keys, Google failing on its second batch.
TEST_F(TranslateMany, FallsBackFromTheFirstTextStillMissing) {
    // Google takes 100 texts per batch: t0 to t99 succeed and the second batch fails. DeepL gets
    // the remaining 50 in batches of 40 and 10, which is why its calls start at t100 and t140.
    google.on(test::GOOGLE_PATH, test::first_calls(1, test::google_service(), test::status_reply(500, "down")));
    deepl_pro.on(test::DEEPL_PATH, test::deepl_service(deepl_ja));
    auto tr = make("D", "G");
    const Texts texts = numbered(150);
    const auto answer = tr->translate_many(texts);

    ASSERT_EQ(google.requests().size(), 2u);
    const auto deepl_calls = deepl_pro.requests();
    ASSERT_EQ(deepl_calls.size(), 2u);
    EXPECT_TRUE(deepl_calls[0].body.starts_with("text=t100&text=t101&")) << deepl_calls[0].body;
    EXPECT_TRUE(deepl_calls[1].body.starts_with("text=t140&")) << deepl_calls[1].body;
    EXPECT_EQ(tr->status().last_engine, "deepl");
    // A later engine finished the work, so the Google failure is not reported.
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_EQ(free.requests().size(), 0u);
    for (int i = 0; i < 150; ++i) {
        const std::string t = texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(answer.at(t), i < 100 ? "訳" + t : "DL" + t);
    }
    const std::string file = cache_text();
    // The file lists the texts in the order they were stored, across both engines.
    EXPECT_TRUE(file.starts_with(R"({"t0": "訳t0", "t1": "訳t1", )")) << file.substr(0, 80);
    EXPECT_TRUE(file.ends_with(R"("t148": "DLt148", "t149": "DLt149"})")) << file.substr(file.size() - 80);
}

// Counts per request how often a form field occurs, which is the batch size for engines that send
// one field per text.
std::vector<std::size_t> field_counts(const test::FakeServer& server, const std::string& field) {
    std::vector<std::size_t> counts;
    for (const auto& r : server.requests()) {
        // Fields are in the body of a POST and in the query of a GET.
        const std::string text = r.body.empty() ? r.query : r.body;
        std::size_t n = 0;
        for (std::size_t pos = 0; (pos = text.find(field + "=", pos)) != std::string::npos; ++pos) {
            // Counts a match only at the start or after an ampersand, so a longer field name
            // ending in the same letters is not taken for it.
            n += pos == 0 || text[pos - 1] == '&';
        }
        counts.push_back(n);
    }
    return counts;
}

TEST_F(TranslateMany, CutsBatchesOfTheEngineSize) {
    google.on(test::GOOGLE_PATH, test::google_service());
    make("", "G", "google")->translate_many(numbered(250));
    EXPECT_EQ(field_counts(google, "q"), (std::vector<std::size_t>{100, 100, 50}));

    // A fixture of its own gives each engine an empty cache and request log; otherwise t0 and its
    // followers would already be known from the Google run.
    EngineFixture d;
    d.deepl_pro.on(test::DEEPL_PATH, test::deepl_service());
    d.make("D", "", "deepl")->translate_many(numbered(81));
    EXPECT_EQ(field_counts(d.deepl_pro, "text"), (std::vector<std::size_t>{40, 40, 1}));

    EngineFixture f;
    f.free.on(test::FREE_PATH, test::free_service());
    f.make()->translate_many(numbered(90));
    // The free engine sends a batch as lines of a single q, so counting fields would give 1 per
    // call. The texts themselves show the cut: 90 become 40, 40 and 10.
    const auto calls = f.free.requests();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].query.ends_with("q=t0%0At1%0At2%0At3%0At4%0At5%0At6%0At7%0At8%0At9%0At10%0At11%0At12%0At13%0A"
                                         "t14%0At15%0At16%0At17%0At18%0At19%0At20%0At21%0At22%0At23%0At24%0At25%0At26%0A"
                                         "t27%0At28%0At29%0At30%0At31%0At32%0At33%0At34%0At35%0At36%0At37%0At38%0At39"));
    EXPECT_TRUE(calls[1].query.ends_with("q=t40%0At41%0At42%0At43%0At44%0At45%0At46%0At47%0At48%0At49%0At50%0At51%0A"
                                         "t52%0At53%0At54%0At55%0At56%0At57%0At58%0At59%0At60%0At61%0At62%0At63%0At64%0A"
                                         "t65%0At66%0At67%0At68%0At69%0At70%0At71%0At72%0At73%0At74%0At75%0At76%0At77%0A"
                                         "t78%0At79"));
    EXPECT_TRUE(calls[2].query.ends_with("q=t80%0At81%0At82%0At83%0At84%0At85%0At86%0At87%0At88%0At89"));
}

// Google and the free service are ready to answer and a Google key is set, so the zero requests
// show that choosing DeepL rules out the others.
TEST_F(TranslateMany, ChosenKeyedEngineHasNoFallback) {
    deepl_pro.on(test::DEEPL_PATH, test::status_reply(456));
    google.on(test::GOOGLE_PATH, test::google_service());
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make("D", "G", "deepl");
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "cat");
    EXPECT_EQ(tr->status().warning, "DeepL エラー 456（今月の文字数上限に達しました）");
    EXPECT_EQ(google.requests().size() + free.requests().size(), 0u);
}

TEST_F(TranslateMany, WarningJoinsEveryFailureInEngineOrder) {
    google.on(test::GOOGLE_PATH, test::status_reply(500, "oops"));
    deepl_pro.on(test::DEEPL_PATH, test::status_reply(500));
    free.on(test::FREE_PATH, test::status_reply(500));
    // With "free" chosen the order is free, Google, DeepL; with "auto" below it is Google, DeepL,
    // free. The warning follows the order of the attempts.
    auto tr = make("D", "G", "free");
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "cat");
    EXPECT_EQ(tr->status().warning, "Google翻訳エラー 500 / Google API エラー 500: oops / DeepL エラー 500");
    EXPECT_EQ(tr->status().last_engine, "");
    EXPECT_EQ(cache_text(), "{}");  // written even when every engine failed

    tr->set_settings("D", "G", "auto");
    tr->translate_many({"cat"});
    EXPECT_EQ(tr->status().warning, "Google API エラー 500: oops / DeepL エラー 500 / Google翻訳エラー 500");
}

TEST_F(TranslateMany, LaterEngineStartsWhereTheFailedOneStopped) {
    // The first 40 of 90 texts succeed and the second batch gets 429. Google then receives the
    // other 50 in one batch starting at t40, and nothing already translated is sent again.
    free.on(test::FREE_PATH, test::first_calls(1, test::free_service(), test::status_reply(429)));
    google.on(test::GOOGLE_PATH, test::google_service([](const std::string& t) { return "G" + t; }));
    auto tr = make("", "G", "free");
    const auto answer = tr->translate_many(numbered(90));
    EXPECT_EQ(field_counts(google, "q"), (std::vector<std::size_t>{50}));
    EXPECT_TRUE(google.requests().at(0).body.starts_with("q=t40&"));
    EXPECT_EQ(answer.at("t39"), "訳t39");
    EXPECT_EQ(answer.at("t40"), "Gt40");
    EXPECT_EQ(tr->status().last_engine, "google");
    EXPECT_EQ(tr->status().warning, "");
}

// Codes are exact: "Google" is "auto", so the key-less engine backs up the failing Google one.
TEST_F(TranslateMany, UnknownCodeBehavesLikeAuto) {
    // Reading "Google" as "google" would choose a keyed engine without fallback, and "cat" would
    // come back untranslated. DeepL has no key here and is passed over.
    for (const char* code : {"Google", ""}) {
        EngineFixture f;
        f.google.on(test::GOOGLE_PATH, test::status_reply(500));
        f.free.on(test::FREE_PATH, test::free_service());
        auto tr = f.make("", "G", code);
        EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "訳cat") << code;
        EXPECT_EQ(f.google.requests().size(), 1u) << code;
        EXPECT_EQ(tr->status().last_engine, "free") << code;
        EXPECT_EQ(tr->status().warning, "") << code;
    }
}

TEST_F(TranslateMany, ShortAnswerLeavesTextsForTheNextRun) {
    // One translation for two texts is not a failure: "one" is stored, and "two" is returned as it
    // was but not cached. That is why the next run sends "two" alone.
    google.on(test::GOOGLE_PATH, test::first_calls(1, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, {{"data", {{"translations", {{{"translatedText", "一"}}}}}}});
    }, test::google_service()));
    auto tr = make("", "G", "auto");
    auto answer = tr->translate_many({"one", "two"});
    EXPECT_EQ(answer.at("two"), "two");
    EXPECT_EQ(tr->status().last_engine, "google");
    EXPECT_EQ(free.requests().size(), 0u);  // not offered to the next engine

    answer = tr->translate_many({"one", "two"});
    EXPECT_EQ(google.requests().at(1).body, "q=two&source=en&target=ja&format=text");
    EXPECT_EQ(answer.at("two"), "訳two");
}

TEST_F(TranslateMany, LastEngineFollowsTheRuns) {
    free.on(test::FREE_PATH, test::first_calls(1, test::free_service(), test::status_reply(500)));
    google.on(test::GOOGLE_PATH, test::google_service());
    auto tr = make();
    EXPECT_EQ(tr->status().last_engine, "");
    tr->translate_many({"a"});
    EXPECT_EQ(tr->status().last_engine, "free");
    // A run in which no engine succeeds leaves last_engine at its previous value.
    tr->translate_many({"b"});  // fails
    EXPECT_EQ(tr->status().last_engine, "free");
    tr->set_settings("", "G", "google");
    tr->translate_many({"b"});
    EXPECT_EQ(tr->status().last_engine, "google");
    // Both texts are cached by now, "a" from the free engine and "b" from Google.
    tr->translate_many({"a", "b"});
    EXPECT_EQ(tr->status().last_engine, "cache");
    tr->reset_status();
    EXPECT_EQ(tr->status().last_engine, "");
}

TEST_F(TranslateMany, UnreadableReplyEndsTheRunWithoutWriting) {
    // Status 200 with an HTML body is a ReplyFormatError, which ends the run, whereas a failing
    // status would hand the rest to DeepL. The first batch, t0 to t99, is already in memory at
    // that point but not in the file.
    google.on(test::GOOGLE_PATH, test::first_calls(1, test::google_service(), test::status_reply(200, "<html></html>", "text/html")));
    deepl_pro.on(test::DEEPL_PATH, test::deepl_service());
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make("D", "G");
    EXPECT_THROW(tr->translate_many(numbered(150)), ReplyFormatError);
    EXPECT_EQ(deepl_pro.requests().size() + free.requests().size(), 0u);
    EXPECT_EQ(cache_text(), "");
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_EQ(tr->status().last_engine, "");

    // The lock is free again, and the stored translations reach the file with the next run.
    tr->set_settings("", "", "free");
    // "new" is there to make the run reach an engine and write the file; "t0" alone would be
    // answered from memory without a write.
    EXPECT_EQ(tr->translate_many({"t0", "new"}).at("t0"), "訳t0");
    const std::string file = cache_text();
    EXPECT_TRUE(file.starts_with(R"({"t0": "訳t0", )"));
    EXPECT_TRUE(file.ends_with(R"("t99": "訳t99", "new": "訳new"})")) << file.substr(file.size() - 60);
}

TEST_F(TranslateMany, SettingsChangedDuringARunApplyToTheNextOne) {
    auto tr = make();
    auto run = held_run(*tr);
    // If this waited for the run, let_go() would not be reached and the test would hang. The run
    // goes on with the settings it started with, so Google is not asked.
    tr->set_settings("", "G", "google");  // must not wait for the run
    EXPECT_EQ(tr->settings().engine, "google");
    let_go();
    EXPECT_EQ(run.get().at("cat"), "訳cat");
    EXPECT_EQ(tr->status().last_engine, "free");
    EXPECT_EQ(google.requests().size(), 0u);
}

// The second run has to wait for the first and then finds "cat" in the cache. This gives one
// request in total and "cache" as the last engine.
TEST_F(TranslateMany, RunsDoNotOverlap) {
    std::promise<void> entered;
    free.on(test::FREE_PATH, test::first_calls(1, [&](const httplib::Request& req, httplib::Response& res) {
        entered.set_value();
        // Keeps the first run busy long enough for the second to start and, if runs could overlap,
        // to send a request of its own.
        std::this_thread::sleep_for(100ms);
        test::free_service()(req, res);
    }, test::free_service()));
    auto tr = make();
    auto first = std::async(std::launch::async, [&] { return tr->translate_many({"cat"}); });
    // Makes sure the first run is already at the service before the second one starts.
    entered.get_future().wait();
    auto second = std::async(std::launch::async, [&] { return tr->translate_many({"cat"}); });
    EXPECT_EQ(second.get().at("cat"), "訳cat");
    EXPECT_EQ(first.get().at("cat"), "訳cat");
    EXPECT_EQ(free.requests().size(), 1u);
    EXPECT_EQ(tr->status().last_engine, "cache");
}

// The cache file is read on a thread of its own: a file whose text comes only after the
// translator exists (a named pipe) holds up neither the construction nor the first answer, which
// waits for it.
TEST_F(TranslateMany, ReadsTheCacheBesideTheConstructionAndTheFirstRunWaitsForIt) {
    // Opening a named pipe for reading normally blocks until something opens it for writing, so
    // the test decides when the cache can be read.
    ASSERT_EQ(::mkfifo(cache_path().c_str(), 0600), 0);
    std::promise<void> constructed;
    auto writer = std::async(std::launch::async, [this, done = constructed.get_future()] {
        // The limit avoids a deadlock: if the constructor did wait for the file, the writer would
        // go ahead after 5 seconds and return false, and the test would fail instead of hanging.
        const bool in_time = done.wait_for(5s) == std::future_status::ready;
        std::this_thread::sleep_for(50ms);  // the run starts before the file's text is there
        // The temporary stream closes at the end of the statement, which gives the reader its end
        // of file.
        std::ofstream(cache_path()) << R"({"house": "家"})";
        return in_time;
    });
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make();
    constructed.set_value();
    EXPECT_EQ(tr->translate_many({"house"}).at("house"), "家");
    EXPECT_TRUE(writer.get()) << "the construction waited for the file";
    EXPECT_EQ(total_requests(), 0u);
    EXPECT_EQ(tr->status().last_engine, "cache");
}

// Keys lose white space at both ends, including ideographic and no-break spaces, in the
// constructor and in set_settings(). The engine code is kept exactly, so " free " stays as it is.
TEST_F(TranslateMany, ConstructorTrimsKeys) {
    auto tr = make(" \tD\u3000", "\u00A0G\n", "deepl");
    EXPECT_EQ(tr->settings().deepl_key, "D");
    EXPECT_EQ(tr->settings().google_key, "G");
    EXPECT_EQ(tr->settings().engine, "deepl");
    tr->set_settings(" x ", "", " free ");
    EXPECT_EQ(tr->settings().deepl_key, "x");
    EXPECT_EQ(tr->settings().engine, " free ");
}

// translate_known: the cache's answer or nothing, at once, without an engine.
TEST_F(TranslateMany, KnownTextsAreAnsweredFromTheCacheAloneAndOthersNotAtAll) {
    put_cache(R"({"house": "家", "empty": ""})");
    free.on(test::FREE_PATH, test::free_service());
    auto tr = make();
    tr->translate_many({"dog"});  // the cache file is read by now
    ASSERT_EQ(tr->status().last_engine, "free");
    const std::size_t sent = total_requests();

    // Covers the sources of a known answer: the file, the built-in labels, an empty translation,
    // and a text translated earlier by this object.
    const auto known = tr->translate_known({"house", "n.", "empty", "house", "dog"});
    ASSERT_TRUE(known);
    EXPECT_EQ(*known, (std::unordered_map<std::string, std::string>{
                          {"house", "家"}, {"n.", "名"}, {"empty", ""}, {"dog", "訳dog"}}));
    EXPECT_FALSE(tr->translate_known({"house", "cat"})) << "one unknown text spoils the answer";
    EXPECT_EQ(total_requests(), sent);
    EXPECT_EQ(tr->status().last_engine, "free") << "the status stays the last run's";
}

// "house" is in the cache, yet the call returns nothing while a run is under way. An empty result
// can therefore mean "busy" as well as "unknown", and the same call succeeds once the run is over.
TEST_F(TranslateMany, KnownTextsAreNotWaitedForWhileARunTranslates) {
    put_cache(R"({"house": "家"})");
    auto tr = make();
    auto run = held_run(*tr);
    EXPECT_FALSE(tr->translate_known({"house"}));
    let_go();
    run.get();
    EXPECT_EQ(tr->translate_known({"house"})->at("house"), "家");
}

}  // namespace
}  // namespace vokra

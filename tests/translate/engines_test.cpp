// The three engines on the wire, against local fakes of their services.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "core/failure.h"
#include "translate/engine_fakes.h"
#include "site/searcher.h"
#include "translate/reply_json.h"

namespace vokra {
namespace {

using namespace std::chrono_literals;
using test::EngineFixture;
using Texts = std::vector<std::string>;

// Every test gets fresh fake servers and an empty cache folder, so request counts start at zero.
class Engines : public ::testing::Test, public EngineFixture {};

// The request of each engine as the service sees it; DeepL's own case follows.
TEST_F(Engines, RequestsCarryTheirFieldsInOrder) {
    google.on(test::GOOGLE_PATH, test::google_service());
    free.on(test::FREE_PATH, test::free_service());
    const struct {
        const char* engine;
        // A reference, so the requests read after the run are those the fixture's own server
        // recorded.
        test::FakeServer& server;
        test::RecordedRequest expected;
    } cases[] = {
        {"google", google, {"POST", "/language/translate/v2", "", "key=AIza%2Bkey%2F1", {},
                            "q=a+cat&q=%D0%B6%26%3D%3F&q=tab%09here&source=en&target=ja&format=text"}},
        {"free", free, {"GET", "/translate_a/single", "", "client=gtx&sl=en&tl=ja&dt=t&q=a+cat%0A%D0%B6%26%3D%3F%0Atab%09here",
                        {}, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        // Both cases ask for the same texts. With the first case's cache file still there, the
        // second would find its answers and send nothing.
        std::filesystem::remove(cache_path());
        // The plus sign and the slash in the key show that it is encoded in the query, as %2B and
        // %2F.
        auto tr = make("", "AIza+key/1", c.engine);
        // The texts cover a space, non-ASCII letters, characters with a meaning in forms, and a
        // tab. Google gets three q fields in the body; the key-less service gets one q in the
        // query, with the texts joined by line feeds.
        const auto answer = tr->translate_many({"a cat", "ж&=?", "tab\there"});
        EXPECT_EQ(answer.at("ж&=?"), "訳ж&=?");
        EXPECT_EQ(tr->status().last_engine, c.engine);
        // All three texts travel in one request, with either engine.
        ASSERT_EQ(c.server.requests().size(), 1u);
        const auto r = c.server.requests()[0];
        EXPECT_EQ(r.method, c.expected.method);
        EXPECT_EQ(r.path, c.expected.path);
        EXPECT_EQ(r.query, c.expected.query);
        EXPECT_EQ(r.body, c.expected.body);
        EXPECT_EQ(r.header("User-Agent"), UA);
        EXPECT_EQ(r.header("Content-Type"), r.method == "POST" ? "application/x-www-form-urlencoded" : "");
        EXPECT_EQ(r.header("Authorization"), "");
    }
}

TEST_F(Engines, DeeplChoosesThePlanByTheFxSuffix) {
    deepl_free.on(test::DEEPL_PATH, test::deepl_service());
    deepl_pro.on(test::DEEPL_PATH, test::deepl_service());
    const struct {
        // The suffix counts only at the very end and in lower case: "abc-123:FX" and "abc:fx2" go
        // to the paid plan, while ":fx" alone is enough for the free one.
        const char* key;
        bool free_plan;
    } cases[] = {{"abc-123:fx", true}, {"abc-123:FX", false}, {"abc-123", false}, {"abc:fx2", false}, {":fx", true}};
    int n = 0;
    for (const auto& c : cases) {
        // The translators share one cache file, so each case needs a text not seen before; a
        // repeated one would be answered without a request.
        const std::string text = "text " + std::to_string(++n);
        make(c.key, "", "deepl")->translate_many({text});
        const auto& chosen = c.free_plan ? deepl_free : deepl_pro;
        // Checked first because back() on an empty list is undefined.
        ASSERT_FALSE(chosen.requests().empty()) << c.key;
        const auto r = chosen.requests().back();
        EXPECT_EQ(r.body, "text=text+" + std::to_string(n) + "&source_lang=EN&target_lang=JA&context=English+glosses+in+a+Ukrainian-English+dictionary") << c.key;
        EXPECT_EQ(r.header("Authorization"), std::string("DeepL-Auth-Key ") + c.key);
    }
    // Two of the five keys end in ":fx" and three do not, so no case reached both services.
    EXPECT_EQ(deepl_free.requests().size(), 2u);
    EXPECT_EQ(deepl_pro.requests().size(), 3u);
    const auto r = deepl_pro.requests()[0];
    EXPECT_EQ(r.method, "POST");
    // The target equals the bare path, so nothing is passed in the query; the key travels in the
    // Authorization header instead.
    EXPECT_EQ(r.target, "/v2/translate");
    EXPECT_EQ(r.header("User-Agent"), UA);
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
}

// Every status failure, as the warning of a run with that engine alone.
TEST_F(Engines, StatusFailuresBecomeTheWarning) {
    // Any status other than 200 counts as failure here, even 202 and 204. For Google the text
    // after the colon is the error message from a JSON body, or the body itself when it has none,
    // as with the HTML page and "{}". DeepL's body is not shown.
    const struct {
        const char* engine;
        int status;
        std::string body;
        std::string warning;
    } cases[] = {
        {"google", 400, R"({"error": {"code": 400, "message": "API key not valid."}})",
         "Google API エラー 400（APIキーが正しくありません）: API key not valid."},
        {"google", 403, R"({"error": {"message": "Forbidden"}})",
         "Google API エラー 403（Cloud Translation API が有効になっていないか、請求先アカウントが未設定です）: Forbidden"},
        {"google", 429, R"({"error": {"message": "Quota"}})", "Google API エラー 429（Google API の利用上限に達しました）: Quota"},
        {"google", 503, "<html>Service Unavailable</html>", "Google API エラー 503: <html>Service Unavailable</html>"},
        {"google", 202, "{}", "Google API エラー 202: {}"},
        {"deepl", 403, "{}", "DeepL エラー 403（APIキーが正しくありません）"},
        {"deepl", 456, "{}", "DeepL エラー 456（今月の文字数上限に達しました）"},
        {"deepl", 429, "{}", "DeepL エラー 429（短時間に使いすぎました）"},
        {"deepl", 500, "{}", "DeepL エラー 500"},
        {"free", 429, "", "無料のGoogle翻訳が回数制限に達しました。Google APIキーかDeepL APIキーを入力してください。"},
        {"free", 403, "", "無料のGoogle翻訳が回数制限に達しました。Google APIキーかDeepL APIキーを入力してください。"},
        {"free", 500, "", "Google翻訳エラー 500"},
        {"free", 204, "", "Google翻訳エラー 204"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + std::to_string(c.status));
        // The same reply is installed for all the engines; DeepL's goes to the paid service
        // because the key "D" lacks the ":fx" suffix.
        const auto handler = test::status_reply(c.status, c.body, "application/json");
        google.on(test::GOOGLE_PATH, handler);
        deepl_pro.on(test::DEEPL_PATH, handler);
        free.on(test::FREE_PATH, handler);
        const std::string engine = c.engine;
        // A key is given just for the engine under test. With "free" in particular, a key would
        // add a second engine to the plan, and its attempt could hide the failure being checked.
        auto tr = make(engine == "deepl" ? "D" : "", engine == "google" ? "G" : "", engine);
        const auto answer = tr->translate_many({"house"});
        // A text that could not be translated comes back as itself, and no engine is named as the
        // last one used.
        EXPECT_EQ(answer.at("house"), "house");
        EXPECT_EQ(tr->status().warning, c.warning);
        EXPECT_EQ(tr->status().last_engine, "");
    }
}

// A 200 that is not the wire format ends the run with another kind of failure.
TEST_F(Engines, UnreadableSuccessfulRepliesPassThrough) {
    const struct {
        const char* engine;
        std::string body;
        std::string service;
    } cases[] = {
        {"google", "<!DOCTYPE html><html>consent</html>", "Google API"},
        {"google", R"({"data": {"translations": [{"text": "x"}]}})", "Google API"},
        {"deepl", R"({"translations": "x"})", "DeepL"},
        {"free", "<html>captcha</html>", "Google翻訳"},
        {"free", R"({"sentences": []})", "Google翻訳"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto handler = test::status_reply(200, c.body, "text/html");
        google.on(test::GOOGLE_PATH, handler);
        deepl_pro.on(test::DEEPL_PATH, handler);
        free.on(test::FREE_PATH, handler);
        // Both keys are given, so the "free" cases have other engines to turn to. The run must
        // still end with the exception instead of moving on to them.
        auto tr = make("D", "G", c.engine);
        // The TranslationError handler stands first, so the test would also fail if
        // ReplyFormatError were made a kind of TranslationError.
        try {
            tr->translate_many({"house"});
            ADD_FAILURE() << "no failure";
        } catch (const TranslationError&) {
            ADD_FAILURE() << "reported as a translation failure";
        } catch (const ReplyFormatError& e) {
            EXPECT_EQ(e.kind(), "ReplyFormatError");
            EXPECT_TRUE(e.message().starts_with(c.service + " の応答を読み取れません")) << e.message();
        }
        // The exception is the whole report; the status gets no warning as well.
        EXPECT_EQ(tr->status().warning, "");
    }
}

TEST_F(Engines, ShortAndLongRepliesArePairedByPosition) {
    // One translation for three texts.
    google.on(test::GOOGLE_PATH, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, {{"data", {{"translations", {{{"translatedText", "一"}}}}}}});
    });
    // Three translations for two texts.
    deepl_pro.on(test::DEEPL_PATH, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, {{"translations", {{{"text", "一"}}, {{"text", "二"}}, {{"text", "三"}}}}});
    });
    auto short_reply = make("", "G", "google");
    const auto a = short_reply->translate_many({"one", "two", "three"});
    // The single answer belongs to the first text, and the other two come back as themselves. A
    // short reply still counts as success, with the engine named and no warning.
    EXPECT_EQ(a.at("one"), "一");
    EXPECT_EQ(a.at("two"), "two");
    EXPECT_EQ(a.at("three"), "three");
    EXPECT_EQ(short_reply->status().last_engine, "google");
    EXPECT_EQ(short_reply->status().warning, "");

    auto long_reply = make("D", "", "deepl");
    const auto b = long_reply->translate_many({"x", "y"});
    // The third translation has no text to go with and is dropped.
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(b.at("x"), "一");
    EXPECT_EQ(b.at("y"), "二");
    // "two" and "three" are not saved as their own translations, so a later run can ask for them
    // again. The names from both translators are here because they share the folder.
    EXPECT_EQ(cache_text(), R"({"one": "一", "x": "一", "y": "二"})");
}

TEST_F(Engines, KeylessAnswerWithOneLinePerTextIsTrimmed) {
    free.on(test::FREE_PATH, [](const httplib::Request&, httplib::Response& res) {
        // Three lines for three texts, so the lines can be paired with them. The blanks around
        // them, including the ideographic space U+3000, are artefacts of the joined call and are
        // trimmed.
        test::reply_json(res, test::free_reply({" 一\u3000", "\t二", "三 "}));
    });
    const auto answer = make()->translate_many({"one", "two", "three"});
    EXPECT_EQ(free.requests().size(), 1u);
    EXPECT_EQ(answer.at("one"), "一");
    EXPECT_EQ(answer.at("two"), "二");
    EXPECT_EQ(answer.at("three"), "三");
}

// The joined text comes back with the wrong number of lines: one text at a time, untrimmed,
// with a pause after every single call.
TEST_F(Engines, KeylessFallsBackToOneTextPerCall) {
    // Two lines and then four for three texts: both too few and too many must lead to single
    // calls.
    for (const Texts& joined : {Texts{"一二", "三"}, Texts{"一", "二", "三", "四"}}) {
        SCOPED_TRACE(joined.size());
        EngineFixture f;
        // Set before make(), which copies the pause into the translator's options.
        f.pause = 60ms;
        std::mutex mutex;
        std::vector<std::chrono::steady_clock::time_point> times;
        f.free.on(test::FREE_PATH, [&](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on a server thread, so the list of times needs the lock.
                std::lock_guard lock(mutex);
                times.push_back(std::chrono::steady_clock::now());
            }
            const std::string q = req.get_param_value("q");
            // A line feed in q marks the joined call, which gets the wrong number of lines. A
            // single text gets one line with blanks around it, which must survive into the answer.
            if (q.find('\n') != std::string::npos) return test::reply_json(res, test::free_reply(joined));
            test::reply_json(res, test::free_reply({" 訳" + q + " "}));
        });
        const auto answer = f.make()->translate_many({"one", "two", "three"});
        const auto end = std::chrono::steady_clock::now();

        const auto seen = f.free.requests();
        // One joined call and three single ones. Nothing from the joined reply is used, not even
        // the lines that were there.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[1].query, "client=gtx&sl=en&tl=ja&dt=t&q=one");
        EXPECT_EQ(seen[2].query, "client=gtx&sl=en&tl=ja&dt=t&q=two");
        EXPECT_EQ(seen[3].query, "client=gtx&sl=en&tl=ja&dt=t&q=three");
        EXPECT_EQ(answer.at("one"), " 訳one ");
        EXPECT_EQ(answer.at("three"), " 訳three ");
        ASSERT_EQ(times.size(), 4u);
        // Index 0 is the joined call, so the gaps measured here are those between the single
        // calls.
        EXPECT_GE(times[2] - times[1], f.pause);
        EXPECT_GE(times[3] - times[2], f.pause);
        EXPECT_GE(end - times[3], f.pause);  // the last call is followed by its pause too
    }
}

TEST_F(Engines, KeylessSingleTextWithLineFeedIsSentAgain) {
    free.on(test::FREE_PATH, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, test::free_reply({" 一", "二 "}));
    });
    const auto answer = make()->translate_many({"one\ntwo"});
    // One text but two lines in the reply, so the count does not match and the text goes out again
    // as a single call with the very same query.
    ASSERT_EQ(free.requests().size(), 2u);
    EXPECT_EQ(free.requests()[0].query, free.requests()[1].query);
    // In the single call the lines are put together as they came, line feed included: " 一\\n" and
    // "二 " make one translation, with the outer blanks kept.
    EXPECT_EQ(answer.at("one\ntwo"), " 一\n二 ");
}

TEST_F(Engines, KeylessFailureDropsTheWholeBatch) {
    // The joined call goes wrong by line count; the second single call fails.
    free.on(test::FREE_PATH, test::first_calls(2, [](const httplib::Request& req, httplib::Response& res) {
        std::string q = req.get_param_value("q");
        // Line feeds become blanks, so the reply to the joined call has one line, where three are
        // expected.
        std::replace(q.begin(), q.end(), '\n', ' ');
        test::reply_json(res, test::free_reply({"訳" + q}));
    }, test::status_reply(500)));
    auto tr = make();
    const auto answer = tr->translate_many({"one", "two", "three"});
    // The joined call, "one" and "two"; after the failure "three" is not tried.
    EXPECT_EQ(free.requests().size(), 3u);
    // "one" had already been translated, but the batch counts as a whole, so its result is given
    // up and the text is returned unchanged.
    EXPECT_EQ(answer.at("one"), "one");
    EXPECT_EQ(tr->status().warning, "Google翻訳エラー 500");
    // The run still writes the cache file, with nothing in it.
    EXPECT_EQ(cache_text(), "{}");

    // A failing joined call is not followed by single calls.
    EngineFixture f;
    f.free.on(test::FREE_PATH, test::status_reply(429));
    f.make()->translate_many({"one", "two"});
    EXPECT_EQ(f.free.requests().size(), 1u);
}

TEST_F(Engines, RedirectsAreFollowedBySession) {
    // Status 307 tells the client to repeat the same method and body, so the form must arrive at
    // the new path as a POST. The new address carries its own query.
    google.on(test::GOOGLE_PATH, [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/moved?key=K", 307); });
    google.on("/moved", test::google_service());
    free.on(test::FREE_PATH, [](const httplib::Request& req, httplib::Response& res) {
        // The query is rebuilt from the decoded parameters, so the second handler sees the same q
        // and can answer it.
        res.set_redirect("/elsewhere?" + httplib::detail::params_to_query_str(req.params), 302);
    });
    free.on("/elsewhere", test::free_service());

    EXPECT_EQ(make("", "K", "google")->translate_many({"cat"}).at("cat"), "訳cat");
    const auto moved = google.requests().back();
    EXPECT_EQ(moved.path, "/moved");
    EXPECT_EQ(moved.method, "POST");
    // The form is sent again in full to the new path.
    EXPECT_EQ(moved.body, "q=cat&source=en&target=ja&format=text");

    EXPECT_EQ(make()->translate_many({"dog"}).at("dog"), "訳dog");
    EXPECT_EQ(free.requests().back().method, "GET");
}

TEST_F(Engines, SessionKeepsCookiesOfAService) {
    // The ready-made service is wrapped, so the reply gains a cookie and is otherwise unchanged.
    free.on(test::FREE_PATH, [inner = test::free_service()](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Set-Cookie", "NID=abc; Path=/");
        inner(req, res);
    });
    auto tr = make();
    // One translator serves both runs because the cookie lives in its session, and the second text
    // differs so that the cache does not answer it.
    tr->translate_many({"one"});
    tr->translate_many({"two"});
    ASSERT_EQ(free.requests().size(), 2u);
    // The first request carries no cookie, so the one in the second must come from the reply. Just
    // the name and value go back, without the Path attribute.
    EXPECT_EQ(free.requests()[0].header("Cookie"), "");
    EXPECT_EQ(free.requests()[1].header("Cookie"), "NID=abc");
}

// Gives an address on which a connection is refused. The port is left at zero, so the system picks
// a free one on the loopback interface; getsockname tells which, and closing the socket leaves
// nobody listening there.
std::string closed_port_url() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

// Connection failures carry the engine's message and the HTTP layer's description, never the key.
TEST_F(Engines, ConnectionFailuresNameTheEngineAndHideTheKey) {
    const std::string secret = "SECRET-google-key-42";
    test::SilentServer silent;
    const std::string refused = closed_port_url();
    // The service redirects to itself without end, so this case stops at the client's redirect
    // limit and is reported as a connection failure.
    google.on(test::GOOGLE_PATH, [](const httplib::Request&, httplib::Response& res) { res.set_redirect(test::GOOGLE_PATH, 302); });

    const struct {
        const char* engine;
        std::string root;
        std::string prefix;
    } cases[] = {
        {"google", refused, "Google API に接続できません: "},
        {"google", google.url(""), "Google API に接続できません: "},  // the redirect limit
        {"deepl", refused, "DeepL に接続できません: "},
        {"deepl", silent.url(""), "DeepL に接続できません: "},
        {"free", refused, "Google翻訳に接続できません: "},
        {"free", silent.url(""), "Google翻訳に接続できません: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + c.root);
        auto options = this->options();
        // All four services get the same address, so it does not matter which one the engine
        // picks.
        options.roots = {c.root, c.root, c.root, c.root};
        // Shorter than the fixture's 3000 ms, to keep the cases that wait for an answer brief.
        options.keyed_timeout = options.free_timeout = 1000ms;
        const std::string engine = c.engine;
        // Built directly because make() would use the fixture's own options instead of the changed
        // copy.
        Translator tr(engine == "deepl" ? "D" : "", engine == "google" ? secret : "", engine, options);
        tr.translate_many({"house"});
        const std::string warning = tr.status().warning;
        EXPECT_TRUE(warning.starts_with(c.prefix)) << warning;
        // Something must follow the engine's message, or the user would not learn what went wrong
        // with the connection.
        EXPECT_GT(warning.size(), c.prefix.size()) << "no description";
        // Google's key is part of the request address, so a description that quoted the address
        // would show it. The next check looks for the parameter name too, which would reveal a
        // quoted query even with its value altered.
        EXPECT_EQ(warning.find(secret), std::string::npos) << warning;
        EXPECT_EQ(warning.find("key="), std::string::npos) << warning;
    }
}

TEST_F(Engines, KeyEchoedByTheServiceIsHidden) {
    google.on(test::GOOGLE_PATH, test::status_reply(400, R"({"error": {"message": "Bad key AIzaSECRET for AIzaSECRET"}})",
                                                   "application/json"));
    auto tr = make("", "AIzaSECRET", "google");
    tr->translate_many({"house"});
    // Both places where the key appears are replaced, and the rest of the message stays readable.
    EXPECT_EQ(tr->status().warning, "Google API エラー 400（APIキーが正しくありません）: Bad key … for …");
}

TEST_F(Engines, NoPartOfTheKeyIsLeftAtTheExcerptCut) {
    // The key has 38 characters, more than fit between either run of x below and the cut at 200.
    const std::string key = "AIzaSyD-0123456789abcdefghijklmnopqrst";
    const struct {
        const char* name;
        std::string body;
        std::string excerpt;
    } cases[] = {
        // Removed from the whole body first, so the cut cannot leave most of it.
        {"across the cut", std::string(190, 'x') + key + std::string(50, 'y'),
         std::string(190, 'x') + "…" + std::string(9, 'y')},
        // A start of the key that the cut leaves at the end is dropped.
        {"start at the cut", std::string(195, 'x') + key.substr(0, 20) + std::string(50, 'y'), std::string(195, 'x')},
        {"whole key in a short body", "bad " + key + " here", "bad … here"},
    };
    // The excerpt is 200 characters long. In the first case the key shrinks to one mark before the
    // cut, leaving 190 + 1 + 9 = 200. In the second the key is not whole, so it is not replaced;
    // the cut leaves 195 x and "AIzaS", and these five characters are removed because the key
    // starts with them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        google.on(test::GOOGLE_PATH, test::status_reply(400, c.body, "text/plain"));
        auto tr = make("", key, "google");
        tr->translate_many({"house"});
        // These replies are plain text, so the excerpt follows the status directly, without the
        // hint in brackets that the JSON replies with status 400 get.
        EXPECT_EQ(tr->status().warning, "Google API エラー 400: " + c.excerpt);
    }
}

TEST_F(Engines, OverallDeadlineEndsADrippingService) {
    google.on(test::GOOGLE_PATH, test::dripping_reply(" "));
    auto options = this->options();
    // A read timeout starts again whenever some data arrives, so a slow trickle can keep a call
    // alive far beyond 1000 ms. The deadline covers the call as a whole and ends it after 1500 ms.
    options.keyed_timeout = 1000ms;
    options.deadline = 1500ms;
    Translator tr("", "G", "google", options);
    const auto start = std::chrono::steady_clock::now();
    tr.translate_many({"house"});
    // Four seconds leave a slow machine ample room above the deadline, while a call that ignored
    // it would still be caught.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // The wording for running out of time is checked up to the opening bracket; what follows it is
    // left open.
    EXPECT_TRUE(tr.status().warning.starts_with("Google API に接続できません: 時間内に応答がありませんでした ("))
        << tr.status().warning;
}

TEST(EngineDeadline, IsAMinuteByDefault) { EXPECT_EQ(TranslatorOptions{}.deadline, 60s); }

TEST_F(Engines, KeyWithLineBreakIsNotSent) {
    // The key goes into the Authorization header, where a line break would end the line and turn
    // the rest into a header of its own.
    auto tr = make("abc\r\nX-Injected: 1", "", "deepl");
    tr->translate_many({"house"});
    // No service of the four saw a request, so the key was refused before anything was sent. The
    // user sees it as a connection failure of the engine.
    EXPECT_EQ(total_requests(), 0u);
    EXPECT_TRUE(tr->status().warning.starts_with("DeepL に接続できません: ")) << tr->status().warning;
}

}  // namespace
}  // namespace vokra

#include "net/session.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/failure.h"
#include "net/network_failure.h"
#include "support/fake_server.h"

namespace vokra {
namespace {

using test::FakeServer;
using test::SilentServer;
using namespace std::chrono_literals;

TEST(SafeSession, SendsDefaultAndRequestHeadersAndReadsTheReply) {
    FakeServer server;
    server.on("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Custom", "yes");
        res.set_content("hello", "text/html; charset=\"windows-1251\"");
    });
    SafeSession session;
    session.set_default_header("User-Agent", "agent/1");
    const Response r = session.send({"GET", server.url("/page"), {{"X-Extra", "1"}}, std::nullopt}, false);

    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.url, server.url("/page"));
    EXPECT_EQ(r.header("x-custom"), "yes");
    EXPECT_EQ(r.charset(), "windows-1251");
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.header("User-Agent"), "agent/1");
    EXPECT_EQ(seen.header("X-Extra"), "1");
}

TEST(SafeSession, PostSendsTheBodyBytes) {
    FakeServer server;
    server.on("/form", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    SafeSession session;
    session.send({"POST", server.url("/form"), {{"Content-Type", "application/x-www-form-urlencoded"}}, "a=1&b=%D0%B0"},
                 false);
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "a=1&b=%D0%B0");
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(SafeSession, FollowsRedirectsItselfWhenAskedAndStopsAtItsLimit) {
    FakeServer server;
    server.on("/loop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    server.on("/from", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("to?x=1", 307); });
    server.on("/to", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + " " + req.body, "text/plain");
    });
    SafeSession session;
    const Response followed = session.send({"POST", server.url("/from"), {}, "q=1"}, true);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "POST q=1");
    EXPECT_EQ(followed.url, server.url("/to?x=1"));

    try {
        session.send({"GET", server.url("/loop"), {}, std::nullopt}, true);
        FAIL() << "expected the redirect limit";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "TooManyRedirects");
    }
    EXPECT_EQ(server.count("/loop"), static_cast<std::size_t>(SafeSession::MAX_REDIRECTS + 1));
}

TEST(SafeSession, AuthorizationGoesOnlyToTheSameSchemeHostAndPort) {
    FakeServer first;
    FakeServer second;
    // The same server again keeps it; the same host name on another port is another server.
    first.on("/a", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/b", 308); });
    first.on("/b", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(second.url("/c"), 308); });
    second.on("/c", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    SafeSession session;
    session.send({"POST", first.url("/a"), {{"Authorization", "secret"}}, "x"}, true);
    const auto first_seen = first.requests();
    ASSERT_EQ(first_seen.size(), 2u);
    EXPECT_EQ(first_seen[0].header("Authorization"), "secret");
    EXPECT_EQ(first_seen[1].header("Authorization"), "secret");
    const auto second_seen = second.requests().at(0);
    EXPECT_EQ(second_seen.header("Authorization"), "");
    EXPECT_EQ(second_seen.body, "x");
}

Response redirect_from(const std::string& url, const std::string& location) {
    Response r;
    r.status = 307;
    r.url = url;
    r.headers = {{"Location", location}};
    return r;
}

TEST(SafeSession, RedirectKeepsAuthorizationOnlyForTheSameOrigin) {
    const struct {
        const char* from;
        const char* to;
        bool kept;
    } cases[] = {
        {"https://api.test/a", "/b", true},
        {"https://api.test/a", "https://API.test:443/b", true},
        {"http://api.test:80/a", "http://api.test/b", true},
        {"https://api.test/a", "https://api.test:8443/b", false},
        {"https://api.test:8443/a", "https://api.test/b", false},
        {"https://api.test/a", "https://other.test/b", false},
        {"https://api.test/a", "https://user@api.test.evil/b", false},
        {"http://api.test/a", "https://api.test/b", false},
        {"https://api.test/a", "http://api.test/b", false},
    };
    for (const auto& c : cases) {
        const Request sent{"POST", c.from, {{"Authorization", "k"}, {"Content-Type", "x"}}, "body"};
        const auto next = next_redirect_request(redirect_from(c.from, c.to), sent);
        ASSERT_TRUE(next) << c.to;
        const bool kept = std::any_of(next->headers.begin(), next->headers.end(),
                                      [](const Header& h) { return h.name == "Authorization"; });
        EXPECT_EQ(kept, c.kept) << c.from << " -> " << c.to;
        EXPECT_EQ(next->body, "body") << c.to;
    }
}

TEST(SafeSession, KeyedRequestNeverGoesOnFromHttpsToHttp) {
    Request keyed{"POST", "https://api.test/v2/translate?key=SECRET", {}, "text=a", true};
    for (const char* to : {"http://api.test/v2/translate", "http://127.0.0.1:1/x", "//plain.test/x"}) {
        try {
            next_redirect_request(redirect_from(keyed.url, to), keyed);
            if (std::string(to).starts_with("//")) continue;  // the scheme stays https
            ADD_FAILURE() << "followed to " << to;
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.kind(), "ConnectionError");
            EXPECT_TRUE(std::string(e.what()).starts_with("暗号化されていない接続への転送を拒否しました")) << e.what();
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
        }
    }
    Request plain = keyed;
    plain.keyed = false;
    EXPECT_TRUE(next_redirect_request(redirect_from(plain.url, "http://api.test/x"), plain));
    EXPECT_TRUE(next_redirect_request(redirect_from(keyed.url, "https://other.test/x"), keyed));
}

// The failure of one exchange with `url`, which must fail.
NetworkError failure_of(SafeSession& session, const std::string& url) {
    try {
        session.send({"GET", url, {}, std::nullopt}, false);
    } catch (const NetworkError& e) {
        return e;
    }
    ADD_FAILURE() << "no failure from " << url;
    return NetworkError("", "");
}

// What the user sees is Japanese and names the address without its query; libcurl's own
// wording goes to the detail, for the error log, and never quotes the query either.
void expect_failure(const NetworkError& e, const std::string& kind, const std::string& text, const std::string& url) {
    const std::string message = e.what();
    EXPECT_EQ(e.kind(), kind) << message;
    EXPECT_EQ(message, text + " (" + url.substr(0, url.find('?')) + ")");
    EXPECT_TRUE(e.detail().starts_with("libcurl: ")) << e.detail();
    EXPECT_GT(e.detail().size(), std::string("libcurl: ").size());
    EXPECT_EQ(e.detail().find("SECRET"), std::string::npos) << e.detail();
}

TEST(SafeSession, RefusedConnectionIsAConnectionError) {
    int port;
    {
        FakeServer gone;
        port = gone.port();
    }
    SafeSession session;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x?key=SECRET";
    expect_failure(failure_of(session, url), "ConnectionError", "サーバーに接続できません", url);
}

TEST(SafeSession, ServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    SafeSession session({1000ms, 1000ms});
    const auto start = std::chrono::steady_clock::now();
    const std::string url = silent.url("/slow?key=SECRET");
    expect_failure(failure_of(session, url), "Timeout", "時間内に応答がありませんでした", url);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(SafeSession, ACancelCheckCutsATransferThatWaits) {
    SilentServer silent;
    // Time-outs far beyond the test's own, so that only the check can end the wait.
    SafeSession session({60000ms, 60000ms});
    std::atomic<bool> cancel{false};
    std::atomic<int> asked{0};
    session.set_cancel_check([&] {
        ++asked;
        return cancel.load();
    });
    std::thread later([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    try {
        session.send({"GET", silent.url("/slow?key=SECRET"), {}, std::nullopt}, false);
        ADD_FAILURE() << "expected the transfer to be cut";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "Cancelled");
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    }
    later.join();
    EXPECT_GT(asked, 0);

    // A check that stays false, or none at all, lets the session work as before.
    FakeServer server;
    server.on("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
    cancel = false;
    EXPECT_EQ(session.send({"GET", server.url("/ok"), {}, std::nullopt}, false).body, "fine");
    session.set_cancel_check(nullptr);
    EXPECT_EQ(session.send({"GET", server.url("/ok"), {}, std::nullopt}, false).body, "fine");
}

TEST(SafeSession, OverallDeadlineEndsADrippingReply) {
    FakeServer server;
    server.on("/drip", test::dripping_reply(".."));
    SafeSession session({1000ms, 1000ms, 1500ms});
    const auto start = std::chrono::steady_clock::now();
    const std::string url = server.url("/drip?key=SECRET");
    expect_failure(failure_of(session, url), "Timeout", "時間内に応答がありませんでした", url);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1400ms);
    EXPECT_LT(took, 4s);
}

TEST(SafeSession, DefaultDeadlineIsTheSites) { EXPECT_EQ(Timeouts{}.total, 90s); }

TEST(SafeSession, HugeReplyFailsInsteadOfFillingMemory) {
    FakeServer server;
    server.on("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(1 << 20, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    SafeSession session;
    try {
        session.send({"GET", server.url("/huge"), {}, std::nullopt}, false);
        FAIL() << "expected a failure";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "ConnectionError");
        EXPECT_EQ(std::string(e.what()), "応答が大きすぎます (" + server.url("/huge") + ")");
    }
}

TEST(SafeSession, UntrustedCertificateIsRefusedInJapanese) {
    httplib::SSLServer server(VOKRA_FIXTURES "/fixtures/untrusted.crt", VOKRA_FIXTURES "/fixtures/untrusted.key");
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    SafeSession session;
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/?key=SECRET";
    const NetworkError e = failure_of(session, url);
    server.stop();
    thread.join();
    expect_failure(e, "ConnectionError", "サーバーの証明書を検証できません", url);
}

TEST(NetworkFailureText, CommonFailuresHaveJapaneseTexts) {
    const struct {
        CURLcode code;
        long verify_result;
        const char* kind;
        const char* text;
    } cases[] = {
        {CURLE_OPERATION_TIMEDOUT, 0, "Timeout", "時間内に応答がありませんでした"},
        {CURLE_COULDNT_RESOLVE_HOST, 0, "ConnectionError", "ホストが見つかりません"},
        {CURLE_COULDNT_CONNECT, 0, "ConnectionError", "サーバーに接続できません"},
        {CURLE_PEER_FAILED_VERIFICATION, 18, "ConnectionError", "サーバーの証明書を検証できません"},
        // The chain was trusted, so what failed is the host name.
        {CURLE_PEER_FAILED_VERIFICATION, 0, "ConnectionError", "サーバーの証明書がホスト名と一致しません"},
        {CURLE_RECV_ERROR, 0, "ConnectionError", "通信に失敗しました（コード 56）"},
    };
    for (const auto& c : cases) {
        const NetworkFailureText failure = network_failure_text(c.code, c.verify_result);
        EXPECT_STREQ(failure.kind, c.kind) << c.code;
        EXPECT_EQ(failure.text, c.text) << c.code;
    }
}

TEST(SafeSession, ReasonPhraseIsRepairedAndKeptShort) {
    const struct {
        std::string sent;
        std::string kept;
    } cases[] = {
        {"Bad Gateway", "Bad Gateway"},
        {"\xD0\x9F\xD0\xBE\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xBA\xD0\xB0", "Помилка"},  // UTF-8 bytes
        {"Caf\xE9", "Café"},                                                          // ISO-8859-1
        {"a\x1b[31mb", "a\x1b[31mb"},  // control characters are escaped where shown, not here
        {std::string(150, 'x') + std::string(100, '\xE9'), std::string(150, 'x') + [] {
             std::string e;
             for (int i = 0; i < 50; ++i) e += "é";
             return e;
         }()},
    };
    for (const auto& c : cases) {
        test::RawServer server([&](const std::string&) {
            return "HTTP/1.1 502 " + c.sent + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        });
        SafeSession session;
        const Response r = session.send({"GET", server.url("/"), {}, std::nullopt}, false);
        EXPECT_EQ(r.status, 502);
        EXPECT_EQ(r.reason, c.kept);
    }
}

TEST(SafeSession, CookieJarKeepsRewritesAndEmpties) {
    FakeServer server;
    server.on("/set", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=abc; Path=/; HttpOnly");
        res.set_content("", "text/plain");
    });
    server.on("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    SafeSession session;
    session.send({"GET", server.url("/set"), {}, std::nullopt}, false);
    auto jar = session.cookies();
    ASSERT_EQ(jar.size(), 1u);
    EXPECT_EQ(jar[0].name, "sid");
    EXPECT_EQ(jar[0].value, "abc");
    EXPECT_TRUE(jar[0].domain.starts_with("#HttpOnly_"));

    jar[0].value = "new";
    session.store_cookie(jar[0]);
    EXPECT_EQ(session.cookies().size(), 1u);
    EXPECT_TRUE(session.cookies()[0].domain.starts_with("#HttpOnly_"));
    EXPECT_EQ(session.send({"GET", server.url("/echo"), {}, std::nullopt}, false).body, "sid=new");

    session.clear_cookies();
    EXPECT_TRUE(session.cookies().empty());
    EXPECT_EQ(session.send({"GET", server.url("/echo"), {}, std::nullopt}, false).body, "");
}

TEST(SafeSession, RedirectTargetIsRepairedAndEncodedButNotResolved) {
    Response r;
    r.status = 302;
    r.headers = {{"Location", "/\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE?q=a b#frag"}};
    EXPECT_EQ(SafeSession::get_redirect_target(r), "/%D1%81%D0%BB%D0%BE%D0%B2%D0%BE?q=a%20b");
    r.status = 300;
    EXPECT_EQ(SafeSession::get_redirect_target(r), std::nullopt);
    r.status = 301;
    r.headers = {{"Location", ""}};
    EXPECT_EQ(SafeSession::get_redirect_target(r), std::nullopt);
}

}  // namespace
}  // namespace vokra

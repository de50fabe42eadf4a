#include "net/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/failure.h"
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

TEST(SafeSession, DropsAuthorizationWhenARedirectLeavesTheHost) {
    FakeServer first;
    FakeServer second;
    // Same host name, other port: still the same host. Then "localhost": another host.
    first.on("/a", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(second.url("/b"), 308); });
    second.on("/b", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://localhost:" + std::to_string(first.port()) + "/c", 308);
    });
    first.on("/c", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    SafeSession session;
    session.send({"POST", first.url("/a"), {{"Authorization", "secret"}}, "x"}, true);
    const auto first_seen = first.requests();
    ASSERT_EQ(first_seen.size(), 2u);
    EXPECT_EQ(first_seen[0].header("Authorization"), "secret");
    EXPECT_EQ(second.requests().at(0).header("Authorization"), "secret");
    EXPECT_EQ(first_seen[1].path, "/c");
    EXPECT_EQ(first_seen[1].header("Authorization"), "");
    EXPECT_EQ(first_seen[1].body, "x");
}

TEST(SafeSession, RefusedConnectionIsAConnectionError) {
    int port;
    {
        FakeServer gone;
        port = gone.port();
    }
    SafeSession session;
    try {
        session.send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x?key=SECRET", {}, std::nullopt}, false);
        FAIL() << "expected a failure";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "ConnectionError");
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/x"), std::string::npos) << e.what();
    }
}

TEST(SafeSession, ServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    SafeSession session({1000ms, 1000ms});
    const auto start = std::chrono::steady_clock::now();
    try {
        session.send({"GET", silent.url("/slow?key=SECRET"), {}, std::nullopt}, false);
        FAIL() << "expected a time-out";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "Timeout");
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    }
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

TEST(SafeSession, HugeReplyFailsInsteadOfFillingMemory) {
    FakeServer server;
    server.on("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(1 << 20, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    SafeSession session;
    EXPECT_THROW(session.send({"GET", server.url("/huge"), {}, std::nullopt}, false), NetworkError);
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

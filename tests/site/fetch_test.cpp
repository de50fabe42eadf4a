/*
 * Checks how VokraSearcher's _fetch follows redirects and what it sends on each hop, against
 * servers run by the test itself. A test registers handlers, fetches a start address and then
 * reads the server's log of requests, since much of what matters, such as method, body, cookies
 * and encoding, shows only there. The last test goes through dictionaries() instead, to see that a
 * slow page ends in a time-out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/failure.h"
#include "site/searcher.h"
#include "support/fake_server.h"

namespace vokra {
namespace {

using test::FakeServer;

constexpr const char* FORM_TYPE = "application/x-www-form-urlencoded; charset=UTF-8";

// A chain /hop/1 → /hop/2 → … that ends with a page at /hop/<length+1>.
void serve_chain(FakeServer& server, int length) {
    // The extra step registers the final page: with length 9, hops 1 to 9 redirect and hop 10
    // answers. The handler copies i and length because it runs after this function has returned.
    for (int i = 1; i <= length + 1; ++i) {
        server.on("/hop/" + std::to_string(i), [i, length](const httplib::Request&, httplib::Response& res) {
            if (i <= length) {
                // The Location is a bare number, so it also relies on relative resolution: "2"
                // seen from /hop/1 means /hop/2.
                res.set_redirect(std::to_string(i + 1), 302);
            } else {
                res.set_content("end", "text/plain");
            }
        });
    }
}

TEST(Fetch, NineRedirectsReturnTheTenthResponse) {
    FakeServer server;
    serve_chain(server, 9);
    VokraSearcher searcher(server.url("/"));
    const Response r = searcher._fetch("get", server.url("/hop/1"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "end");
    EXPECT_EQ(server.requests().size(), 10u);
}

// Together with the test before, this fixes the limit: nine redirects pass, and a tenth raises an
// error.
TEST(Fetch, TenthRedirectFails) {
    FakeServer server;
    serve_chain(server, 10);
    VokraSearcher searcher(server.url("/"));
    try {
        searcher._fetch("get", server.url("/hop/1"));
        // FAIL returns from the test and throws nothing, so the catch below cannot mistake it for
        // the expected error.
        FAIL() << "expected too many redirects";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), "RuntimeError");
        EXPECT_STREQ(e.what(), "転送（リダイレクト）が多すぎます。");
    }
    // The tenth response is the redirect that fails, so the page at /hop/11 is never asked for.
    EXPECT_EQ(server.requests().size(), 10u);
}

// A redirect status with the method expected on the second request and whether the body and its
// content type go along.
struct MethodCase {
    int status;
    const char* method;
    bool keeps_body;
};

class FetchRedirectMethod : public ::testing::TestWithParam<MethodCase> {};

// After 301, 302 and 303 a POST turns into a GET without body or Content-Type; 307 and 308 repeat
// it as it was.
TEST_P(FetchRedirectMethod, ChangesOrKeepsMethodAndBody) {
    const MethodCase c = GetParam();
    FakeServer server;
    server.on("/post", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/next", c.status); });
    server.on("/next", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    VokraSearcher searcher(server.url("/"));
    searcher._fetch("post", server.url("/post"), {}, std::string("w=%D0%B0"));

    const auto seen = server.requests();
    // The checks below index both requests, so a missing one must end the test here.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), FORM_TYPE);
    EXPECT_EQ(seen[1].method, c.method);
    EXPECT_EQ(seen[1].body, c.keeps_body ? "w=%D0%B0" : "");
    EXPECT_EQ(seen[1].header("Content-Type"), c.keeps_body ? FORM_TYPE : "");
}

INSTANTIATE_TEST_SUITE_P(Statuses, FetchRedirectMethod,
                         ::testing::Values(MethodCase{301, "GET", false}, MethodCase{302, "GET", false},
                                           MethodCase{303, "GET", false}, MethodCase{307, "POST", true},
                                           MethodCase{308, "POST", true}));

// A 302 without a Location gives nowhere to go, and 300 and 304 are not followed even with one.
// The count at the end proves that no request went out behind the returned status.
TEST(Fetch, ResponsesThatAreNotFollowedComeBackUnchanged) {
    FakeServer server;
    server.on("/no-location", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_content("moved?", "text/plain");
    });
    server.on("/multiple", [](const httplib::Request&, httplib::Response& res) {
        res.status = 300;
        res.set_header("Location", "/elsewhere");
    });
    server.on("/not-modified", [](const httplib::Request&, httplib::Response& res) {
        res.status = 304;
        res.set_header("Location", "/elsewhere");
    });
    VokraSearcher searcher(server.url("/"));
    EXPECT_EQ(searcher._fetch("get", server.url("/no-location")).status, 302);
    EXPECT_EQ(searcher._fetch("get", server.url("/multiple")).status, 300);
    EXPECT_EQ(searcher._fetch("get", server.url("/not-modified")).status, 304);
    EXPECT_EQ(server.count("/elsewhere"), 0u);
}

// The base moves with each hop: c/d from /a/b gives /a/c/d, and ../e?x=1 from there gives
// /a/e?x=1. The response carries the address reached last, query included.
TEST(Fetch, RelativeLocationResolvesAgainstTheRedirectingResponse) {
    FakeServer server;
    server.on("/a/b", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("c/d", 302); });
    server.on("/a/c/d", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("../e?x=1", 302); });
    server.on("/a/e", [](const httplib::Request&, httplib::Response& res) { res.set_content("e", "text/plain"); });
    VokraSearcher searcher(server.url("/"));
    const Response r = searcher._fetch("get", server.url("/a/b"));
    EXPECT_EQ(r.body, "e");
    EXPECT_EQ(r.url, server.url("/a/e?x=1"));
}

// Raw bytes in a Location must be percent-encoded before they go into the next request line, while
// escapes already there must not be encoded again.
TEST(Fetch, RawUtf8LocationGoesWhereThePercentEncodedOneGoes) {
    FakeServer server;
    const std::string encoded = "/%D1%81%D0%BB%D0%BE%D0%B2%D0%BE?q=%D0%B0";
    server.on("/raw", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE?q=\xD0\xB0");
    });
    server.on("/encoded", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(encoded, 302); });
    VokraSearcher searcher(server.url("/"));
    searcher._fetch("get", server.url("/raw"));
    searcher._fetch("get", server.url("/encoded"));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    // The log holds two requests per fetch, so the redirect targets are entries 1 and 3.
    EXPECT_EQ(seen[1].target, encoded);
    EXPECT_EQ(seen[3].target, encoded);
}

TEST(Fetch, ParamsGoOnTheFirstRequestOnly) {
    FakeServer server;
    server.on("/s", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/t", 302); });
    server.on("/t", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    VokraSearcher searcher(server.url("/"));
    searcher._fetch("get", server.url("/s?a=1"), {{"w", "сло во"}});
    const auto seen = server.requests();
    // The parameter joins the existing query with &, and its space becomes +. The redirect target
    // below gets neither.
    EXPECT_EQ(seen[0].target, "/s?a=1&w=%D1%81%D0%BB%D0%BE+%D0%B2%D0%BE");
    EXPECT_EQ(seen[1].target, "/t");
}

TEST(Fetch, EveryHopCarriesTheDefaultHeadersAndTheCookiesSetOnTheWay) {
    FakeServer server;
    server.on("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=42; Path=/");
        res.set_redirect("/home", 302);
    });
    server.on("/home", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    VokraSearcher searcher(server.url("/"));
    searcher._fetch("get", server.url("/login"));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // The cookie arrived on the redirect itself, so it must be stored before the next hop is sent.
    EXPECT_EQ(seen[1].header("Cookie"), "sid=42");
    for (const auto& r : seen) {
        EXPECT_EQ(r.header("User-Agent"), UA);
        EXPECT_EQ(r.header("Accept-Language"), "uk,en;q=0.8");
    }
}

// The exact Cookie bytes matter here, so a bare server answers.
TEST(Fetch, CookieValuesBeyondLatin1GoBackPercentEncoded) {
    test::RawServer server([](const std::string& head) {
        std::string extra;
        // The space after the path keeps the match to the whole path in the request line.
        if (head.starts_with("GET /set ")) extra = "Set-Cookie: word=\xD1\x81\xD0\xBB\xC3\xA9; Path=/\r\n";  // "слé"
        if (head.starts_with("GET /latin ")) extra = "Set-Cookie: only=caf\xC3\xA9; Path=/\r\n";  // "café"
        return "HTTP/1.1 200 OK\r\n" + extra + "Content-Length: 0\r\nConnection: close\r\n\r\n";
    });
    VokraSearcher searcher(server.url("/"));
    searcher._fetch("get", server.url("/set"));
    searcher._fetch("get", server.url("/latin"));
    searcher._fetch("get", server.url("/echo"));
    // The last request, to /echo, carries the cookies of both earlier responses.
    const std::string head = server.heads().back();
    // с and л lie beyond Latin-1, so the whole value is encoded, é included. In café é is the only
    // special letter and fits Latin-1, so its two bytes go back raw.
    EXPECT_NE(head.find("word=%D1%81%D0%BB%C3%A9"), std::string::npos) << head;
    EXPECT_NE(head.find("only=caf\xC3\xA9"), std::string::npos) << head;
}

TEST(Fetch, ASiteThatDripsItsPageMeetsTheDeadline) {
    using namespace std::chrono_literals;
    FakeServer server;
    server.on("/", test::dripping_reply("<p>"));
    VokraSearcher searcher(server.url("/"), Timeouts{1000ms, 1000ms, 1500ms});
    const auto start = std::chrono::steady_clock::now();
    try {
        searcher.dictionaries();
        FAIL() << "expected a time-out";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), "Timeout");
    }
    // The bound leaves room above the largest limit given, 1500 ms, for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

}  // namespace
}  // namespace vokra

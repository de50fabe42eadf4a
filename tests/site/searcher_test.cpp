/*
 * Runs VokraSearcher against a local FakeServer and checks both what the searcher returns and
 * which requests the server saw. A test registers handlers for the home page and the result page,
 * builds a searcher on the home address and then calls dictionaries() or search(). The first such
 * call loads the home page, so its handler has to be in place by then. The two tests at the end
 * hold replies back with a condition variable, to look at cancelling and at calls from several
 * threads.
 */
#include "site/searcher.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <thread>

#include "core/failure.h"
#include "support/fake_server.h"

namespace vokra {
namespace {

using test::FakeServer;
using namespace std::chrono_literals;

// The options cover a padded label, an empty value and a missing value inside an optgroup. The
// expected queries below contain head=h, although that box is unchecked here, and leave out hl,
// although it is checked, so the page's own defaults do not decide which boxes are sent.
const std::string SITE_HOME = R"(<html><body>
<form action="/search?src=home" method="get">
  <input type="text" name="q">
  <select name="dict">
    <option value="1">  Англо-український  </option>
    <option value="">Порожній</option>
    <optgroup label="g"><option>Загальний</option></optgroup>
  </select>
  <label><input type="checkbox" name="head" value="h">Лише серед головних слів</label>
  <label><input type="checkbox" name="hl" checked>Освітлювати знайдене</label>
</form></body></html>)";

std::string post_home() {
    std::string page = SITE_HOME;
    // The count 12 is the length of method="get" with its quotes. If SITE_HOME stops containing
    // exactly that text, find() gives npos and replace() throws std::out_of_range.
    page.replace(page.find("method=\"get\""), 12, "method=\"POST\"");
    return page;
}

void serve_html(FakeServer& server, const std::string& path, std::string body,
                std::string type = "text/html; charset=utf-8") {
    // The handler owns its copies of the body and type because it runs on later requests, after
    // this function has returned.
    server.on(path, [body = std::move(body), type = std::move(type)](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, type);
    });
}

TEST(Searcher, ListsTheFormsDictionaries) {
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    VokraSearcher searcher(server.url("/"));
    // The label loses its surrounding spaces, an explicit empty value stays empty, and an option
    // without a value attribute takes its text as the value.
    const std::vector<DictionaryEntry> expected = {
        {"1", "Англо-український"}, {"", "Порожній"}, {"Загальний", "Загальний"}};
    EXPECT_EQ(searcher.dictionaries(), expected);
}

TEST(Searcher, DictionaryListWithoutFormOrSelect) {
    FakeServer server;
    // With no form at all, a select anywhere in the page is used. Once there is a form, a select
    // outside it does not count, so the second page gives an empty list rather than B.
    serve_html(server, "/noform/", "<select><option value='a'>A</option></select>");
    serve_html(server, "/noselect/", "<form><input type=text name=q></form><select><option>B</option></select>");
    EXPECT_EQ(VokraSearcher(server.url("/noform/")).dictionaries(), (std::vector<DictionaryEntry>{{"a", "A"}}));
    EXPECT_TRUE(VokraSearcher(server.url("/noselect/")).dictionaries().empty());
}

TEST(Searcher, GetFormSendsThePairsAfterTheActionsQuery) {
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    serve_html(server, "/search", "<p>result</p>");
    VokraSearcher searcher(server.url("/"));
    EXPECT_EQ(searcher.search("хата", std::string("1")), "<p>result</p>");
    const auto seen = server.requests();
    // Request 0 is the home page that search() loads first, request 1 the search itself.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].method, "GET");
    // The action's own src=home stays in front and the form's pairs follow in page order. The word
    // goes out as percent-encoded UTF-8, two bytes a letter: х is D1 85, а is D0 B0.
    EXPECT_EQ(seen[1].target, "/search?src=home&q=%D1%85%D0%B0%D1%82%D0%B0&dict=1&head=h");
    EXPECT_EQ(searcher.last_html(), "<p>result</p>");
}

TEST(Searcher, PostFormSendsAFormEncodedBody) {
    FakeServer server;
    serve_html(server, "/", post_home());
    serve_html(server, "/search", "ok");
    VokraSearcher searcher(server.url("/"));
    // Without a chosen dictionary the first option is sent, which gives dict=1 in the body below.
    searcher.search("a b", std::nullopt);
    const auto r = server.requests().at(1);
    EXPECT_EQ(r.method, "POST");
    // For POST the action's query stays in the target and the form's pairs move to the body, where
    // the space in "a b" becomes a plus.
    EXPECT_EQ(r.target, "/search?src=home");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(r.body, "q=a+b&dict=1&head=h");
}

TEST(Searcher, HomePageIsFetchedOncePerSearcher) {
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    serve_html(server, "/search", "ok");
    VokraSearcher searcher(server.url("/"));
    searcher.dictionaries();
    searcher.search("a", std::nullopt);
    searcher.search("b", std::nullopt);
    // The dictionary list and both searches share one load of the home page.
    EXPECT_EQ(server.count("/"), 1u);
    EXPECT_EQ(server.count("/search"), 2u);
}

TEST(Searcher, FailedHomeLoadIsRetriedByTheNextCall) {
    FakeServer server;
    std::atomic<int> calls{0};
    server.on("/", [&](const httplib::Request&, httplib::Response& res) {
        // The first two loads get 503, one for dictionaries() and one for the first search. A
        // failure is not remembered, so the third call asks again and succeeds, which makes three
        // home requests.
        if (++calls <= 2) {
            res.status = 503;
            return;
        }
        res.set_content(SITE_HOME, "text/html; charset=utf-8");
    });
    serve_html(server, "/search", "ok");
    VokraSearcher searcher(server.url("/"));
    EXPECT_THROW(searcher.dictionaries(), HTTPError);
    EXPECT_THROW(searcher.search("a", std::nullopt), HTTPError);
    EXPECT_EQ(searcher.search("a", std::nullopt), "ok");
    EXPECT_EQ(server.count("/"), 3u);
}

TEST(Searcher, HomeWithoutFormFailsTheSearchWithTheHostName) {
    FakeServer server;
    serve_html(server, "/", "<p>maintenance</p>");
    VokraSearcher searcher(server.url("/"));
    try {
        searcher.search("a", std::nullopt);
        FAIL() << "expected a failure";
    } catch (const RuntimeError& e) {
        // A page that loads but has no form is a plain RuntimeError, not an HTTPError, since the
        // server did answer with success.
        EXPECT_EQ(e.kind(), "RuntimeError");
        EXPECT_EQ(std::string(e.what()), "127.0.0.1 の検索フォームが見つかりませんでした。");
    }
}

class SearchStatusFailure : public ::testing::TestWithParam<int> {};

TEST_P(SearchStatusFailure, FailsAndKeepsTheLastPage) {
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    // Switched between the two searches, so that one handler first succeeds and then fails. It is
    // atomic because the server runs the handler on another thread.
    std::atomic<bool> fail{false};
    server.on("/search", [&](const httplib::Request&, httplib::Response& res) {
        if (fail) res.status = GetParam();
        // The failing reply carries a body as well, so it is the status alone that makes the
        // search fail.
        res.set_content("page", "text/html");
    });
    VokraSearcher searcher(server.url("/"));
    searcher.search("a", std::nullopt);
    fail = true;
    try {
        searcher.search("b", std::nullopt);
        FAIL() << "expected an HTTP failure";
    } catch (const HTTPError& e) {
        EXPECT_EQ(e.status(), GetParam());
        EXPECT_NE(std::string(e.what()).find(std::to_string(GetParam())), std::string::npos);
        // The message gives the status but must not carry the word that was looked up.
        EXPECT_EQ(std::string(e.what()).find("q=b"), std::string::npos) << "no query in the message";
    }
    EXPECT_EQ(searcher.last_html(), "page");
}

INSTANTIATE_TEST_SUITE_P(Statuses, SearchStatusFailure, ::testing::Values(404, 500));

// Pages that would keep the parser busy for seconds fail at once, the home page with them.
TEST(Searcher, PathologicalPagesFailBeforeTheParse) {
    std::string nested;
    // Nothing closes these tags, so the page is 200000 levels deep in 1,000,000 bytes, far above
    // the 4096 levels named in the expected message.
    for (int i = 0; i < 200000; ++i) nested += "<div>";
    const std::string message = "ページが複雑すぎます（タグの入れ子が4096段を超えています）";
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    serve_html(server, "/search", nested);
    serve_html(server, "/bad-home/", nested);
    VokraSearcher searcher(server.url("/"));
    VokraSearcher bad_home(server.url("/bad-home/"));
    // The limit has to hold for a result page and for the home page, the latter reached through
    // either public call.
    const std::vector<std::function<void()>> calls = {
        [&] { searcher.search("a", std::nullopt); },
        [&] { bad_home.search("a", std::nullopt); },
        [&] { bad_home.dictionaries(); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "expected a failure";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.kind(), "RuntimeError");
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // The result page is stored before its depth is checked, so it can still be read after the
    // failure.
    EXPECT_EQ(searcher.last_html(), nested);
    // The one request is from the first searcher. The other one failed on its home page and never
    // got as far as a search.
    EXPECT_EQ(server.count("/search"), 1u);
}

TEST(Searcher, HomeRedirectWithoutLocationIsAccepted) {
    FakeServer server;
    server.on("/", [](const httplib::Request&, httplib::Response& res) {
        // A redirect without a Location header leads nowhere, so the body that came with it is
        // taken as the home page.
        res.status = 302;
        res.set_content(SITE_HOME, "text/html; charset=utf-8");
    });
    VokraSearcher searcher(server.url("/"));
    EXPECT_EQ(searcher.dictionaries().size(), 3u);
}

// Long enough for the detector to be sure.
std::string cyrillic_paragraph() {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "Український словник: слово, речення, переклад і значення. ";
    return "<html><body><p>" + text + "</p></body></html>";
}

// Every character passed in has to exist in windows-1251, as Ukrainian letters and ASCII do.
std::string to_cp1251(const std::string& utf8) {
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    std::string in = utf8;
    // The input's size is enough room, since none of these characters grows: a Cyrillic letter
    // shrinks from two bytes to one and ASCII stays at one.
    std::string out(in.size(), '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t src_left = in.size();
    size_t dst_left = out.size();
    iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    // iconv lowers dst_left by what it writes, so this cuts the unused tail. "слово" goes in as 10
    // bytes, leaves 5 unused and comes out as 5.
    out.resize(out.size() - dst_left);
    return out;
}

struct CharsetCase {
    const char* name;
    const char* content_type;
    // Describes the bytes really sent, independently of what content_type declares.
    bool body_in_cp1251;
};

class ResultCharset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(ResultCharset, DecodesTheResultPage) {
    const CharsetCase c = GetParam();
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    const std::string page = cyrillic_paragraph();
    serve_html(server, "/search", c.body_in_cp1251 ? to_cp1251(page) : page, c.content_type);
    VokraSearcher searcher(server.url("/"));
    // Whatever was sent or declared, the result comes back as the same UTF-8 text.
    EXPECT_EQ(searcher.search("a", std::nullopt), page);
}

// UTF-8 bytes declared as Latin-1 must still come out as Cyrillic, so that declaration is not
// taken at its word. Windows-1251 has to work both when it is declared and when it can only be
// detected from the bytes.
INSTANTIATE_TEST_SUITE_P(
    Declared, ResultCharset,
    ::testing::Values(CharsetCase{"NoCharset", "text/html", false},
                      CharsetCase{"Latin1Declared", "text/html; charset=ISO-8859-1", false},
                      CharsetCase{"Latin1Alias", "text/html; charset=Latin-1", false},
                      CharsetCase{"Windows1251Declared", "text/html; charset=windows-1251", true},
                      CharsetCase{"Windows1251Detected", "text/html", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Searcher, HomePageWithoutCharsetIsReadAsLatin1) {
    FakeServer server;
    // Unlike a result page, a home page without a charset goes through no detection. The four
    // letters are eight bytes and so become eight characters in the label.
    serve_html(server, "/", "<form><input type=text name=q><select><option>вола</option></select></form>",
               "text/html");
    VokraSearcher searcher(server.url("/"));
    // The UTF-8 bytes of "вола", each read as one ISO-8859-1 character.
    EXPECT_EQ(searcher.dictionaries().at(0).label, "Ð²Ð¾Ð»Ð°");
}

// A search started while the list is loading waits for it and reuses its page; the last page
// can be read while a search is held up.
TEST(Searcher, ACancelledSearchFailsAtOnceAndFreesTheSearcher) {
    FakeServer server;
    serve_html(server, "/", SITE_HOME);
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> searches{0};
    server.on("/search", [&](const httplib::Request&, httplib::Response& res) {
        // The first search is held until the test lets go. The second passes and reads the counter
        // as 2, hence "page 2".
        if (++searches == 1) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release; });
        }
        res.set_content("page " + std::to_string(searches.load()), "text/html; charset=utf-8");
    });
    // Time-outs far beyond the test's own, so that only the check can end the wait.
    VokraSearcher searcher(server.url("/"), {60000ms, 60000ms});
    std::atomic<bool> cancel{false};
    auto held = std::async(std::launch::async, [&] { return searcher.search("a", std::nullopt, [&] { return cancel.load(); }); });
    while (searches == 0) std::this_thread::sleep_for(5ms);
    // The server already has the request here, so the cancel reaches a search that is waiting for
    // its reply, not one that has yet to start.
    cancel = true;
    try {
        held.get();
        ADD_FAILURE() << "expected the search to be cut";
    } catch (const NetworkError& e) {
        // The kind tells a cancelled search from other network errors of the same type.
        EXPECT_EQ(e.kind(), "Cancelled");
    }
    // The next search neither waits for the held reply nor inherits the check.
    EXPECT_EQ(searcher.search("b", std::nullopt), "page 2");
    EXPECT_EQ(searcher.last_html(), "page 2");
    {
        // The held handler would otherwise wait for ever. Setting the flag under the mutex keeps
        // the change from falling between its check and its sleep.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
}

TEST(Searcher, CallsAreSerialisedAndTheLastPageNeverWaits) {
    FakeServer server;
    std::mutex m;
    std::condition_variable cv;
    bool release_home = false;
    bool release_search = false;
    server.on("/", [&](const httplib::Request&, httplib::Response& res) {
        // Keeps the home page loading, so that a second call can arrive in the meantime.
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release_home; });
        res.set_content(SITE_HOME, "text/html; charset=utf-8");
    });
    std::atomic<int> searches{0};
    server.on("/search", [&](const httplib::Request&, httplib::Response& res) {
        // The second search is held, which leaves "page 1" as the last finished page.
        if (++searches == 2) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release_search; });
        }
        res.set_content("page " + std::to_string(searches.load()), "text/html; charset=utf-8");
    });
    VokraSearcher searcher(server.url("/"));
    std::thread loader([&] { searcher.dictionaries(); });
    while (server.count("/") == 0) std::this_thread::sleep_for(5ms);
    std::thread first([&] { searcher.search("a", std::nullopt); });
    // Gives the search time to send something it should not. The count of home requests after the
    // joins shows that it did not load the page again either.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.count("/search"), 0u) << "the search must wait for the loader";
    {
        std::lock_guard lock(m);
        release_home = true;
    }
    cv.notify_all();
    loader.join();
    first.join();
    EXPECT_EQ(server.count("/"), 1u);

    std::thread second([&] { searcher.search("b", std::nullopt); });
    while (searches < 2) std::this_thread::sleep_for(5ms);
    // Held behind the searcher's lock, this read would never come back while the search is held.
    auto read = std::async(std::launch::async, [&] { return searcher.last_html(); });
    // A bounded wait turns a blocked read into a failed check instead of a hang.
    ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(read.get(), "page 1");
    {
        std::lock_guard lock(m);
        release_search = true;
    }
    cv.notify_all();
    second.join();
    // The held page becomes the last one once its search has returned.
    EXPECT_EQ(searcher.last_html(), "page 2");
}

}  // namespace
}  // namespace vokra

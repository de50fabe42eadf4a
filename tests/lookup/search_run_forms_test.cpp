// The search run's body with the forms step: a loopback site that lacks "котові" and has "кіт",
// the key-less translation fake, and the owner's queue run in place.
#include "lookup/search_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/forms_dictionary.h"
#include "lookup/first_screen.h"
#include "lookup/owner_queue.h"
#include "site/searcher.h"
#include "support/fake_server.h"
#include "support/long_result_page.h"
#include "translate/engine_fakes.h"
#include "translate/translator.h"
#include "support/uk_dictionary.h"

namespace vokra {
namespace {

// The form names /search and the field q, the same path and field that the handler in run answers
// and asked() reads back; they have to change together.
constexpr const char* SITE_HOME =
    "<html><body><form action=\"/search\" method=\"post\"><input type=\"text\" name=\"q\"></form></body></html>";

// Runs a closure inside post, on the posting thread. Whatever run_search_job posts before it
// returns has therefore already written to the Outcome that run hands back.
class InPlaceQueue : public OwnerQueue {
public:
    void post(std::function<void()> task) override {
        // Calling an empty std::function throws std::bad_function_call, so an empty task is
        // skipped.
        if (task) task();
    }
};

// What one run reported.
struct Outcome {
    std::vector<ResultRow> rows;
    std::string status;
    FormsOutcome forms;
    // Set only when the run delivers its RunOutcome. Tests assert it first, so that empty rows are
    // not mistaken for a result when nothing arrived.
    bool converted = false;
    std::vector<std::string> statuses;
    std::vector<std::vector<ResultRow>> first_screens;
};

// Both servers and the folder live as long as one test, so several runs in a test share the
// request log and the translation cache file. Tests that run twice have to allow for this or make
// use of it.
class SearchRunFormsTest : public ::testing::Test {
protected:
    SearchRunFormsTest() {
        site_.on("/", [](const httplib::Request&, httplib::Response& res) { res.set_content(SITE_HOME, "text/html"); });
        services_.on(test::FREE_PATH, test::free_service([](const std::string& line) { return "訳(" + line + ")"; }));
        std::filesystem::create_directories(dir_);
    }

    // The words the site was asked for, in order.
    std::vector<std::string> asked() const {
        return site_.form_values("/search", "q");
    }
    ~SearchRunFormsTest() override { std::filesystem::remove_all(dir_); }

    // `failing`: a word whose search the site answers with 503; `corrections`: the saved ones of
    // the base forms.
    Outcome run(const std::string& word, std::shared_ptr<const FormsDictionary> forms, const std::string& failing = {},
                FormCorrections corrections = {}) {
        // The handler outlives this call, so it holds copies of the failing word and the page. It
        // is registered again on each run, which is how a base_page_ changed by a test takes
        // effect at the next run.
        site_.on("/search", [failing, base_page = base_page_](const httplib::Request& req, httplib::Response& res) {
            const std::string asked_word = req.get_param_value("q");
            if (asked_word == failing) {
                res.status = 503;
                return;
            }
            // The site's pages and search spell the apostrophe ’.
            const std::string empty = "<html><body><div id=\"content\"></div></body></html>";
            // "кіт" gets the current base page and the word with ’ a page of one paragraph. Any
            // other word gets an empty content block, which is what sends the run on to the forms
            // step.
            res.set_content(asked_word == "кіт"            ? base_page
                            : asked_word == "м\u2019ясо" ? "<html><body><div id=\"content\"><p>" + asked_word +
                                                                " meat</p></div></body></html>"
                                                          : empty,
                            "text/html; charset=utf-8");
        });
        // All four engine roots lead to the local fake, so services_.requests() can show whether
        // anything was translated. Each run builds a new translator over the same cache.json, and
        // so knows what an earlier run in the test translated.
        const std::string root = services_.url("");
        auto translator = std::make_shared<Translator>(
            "", "", "auto",
            TranslatorOptions{dir_ / "cache.json", EngineRoots{root, root, root, root}, std::chrono::milliseconds(5000),
                              std::chrono::milliseconds(5000), std::chrono::milliseconds(5000),
                              std::chrono::milliseconds(0)});
        SearchServices services{std::make_shared<VokraSearcher>(site_.url("/")), translator, dir_ / "error.log"};
        Outcome outcome;
        SearchSteps steps{
            [&](std::string status) { outcome.statuses.push_back(std::move(status)); },
            [&](RunOutcome found) {
                // This replaces the whole Outcome, so the statuses and first screens gathered so
                // far are copied into the new value before the assignment. The values must follow
                // the order of the struct's fields.
                outcome = {std::move(found.rows), std::move(found.status), std::move(found.forms), true,
                           outcome.statuses, outcome.first_screens};
            },
            [](std::string, std::string) {},
            [] {},
            [] {},
            [&](std::vector<ResultRow> rows) { outcome.first_screens.push_back(std::move(rows)); },
        };
        InPlaceQueue queue;
        // The atomic flag is made in place and the fixture keeps no copy, so no test sets it
        // during a run.
        run_search_job({word, std::nullopt, word, false, std::make_shared<std::atomic<bool>>(false), std::move(forms),
                        [corrections] { return corrections; }},
                       services, queue, steps);
        return outcome;
    }

    // A log that was never written reads as an empty string: nothing is inserted, and str() still
    // works. The temporary stream lives until the end of its statement, long enough for its buffer
    // to be copied.
    std::string error_log() const {
        std::ostringstream out;
        out << std::ifstream(dir_ / "error.log").rdbuf();
        return out.str();
    }

    // The test's name keeps the folders of different tests apart. GoogleTest builds the fixture
    // inside the running test, so current_test_info() is set here, and the path is ready before
    // the constructor's body creates the folder.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("vokra_search_run_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The site's page for "кіт", the one word it knows.
    std::string base_page_ = "<html><body><div id=\"content\"><p>кіт cat</p></div></body></html>";
    test::FakeServer site_;
    test::FakeServer services_;
};

TEST_F(SearchRunFormsTest, AnEmptyResultShowsTheBaseFormThatTheSiteHas) {
    const Outcome outcome = run("котові", test::shared_uk_dictionary());
    ASSERT_TRUE(outcome.converted);
    // The order counts: the typed word is asked for first, and the base form only once that page
    // has come back empty.
    EXPECT_EQ(asked(), (std::vector<std::string>{"котові", "кіт"}));
    EXPECT_EQ(outcome.forms.shown, "кіт");
    EXPECT_EQ(outcome.forms.base_forms, std::vector<std::string>{"кіт"});
    EXPECT_EQ(outcome.status, "「котові」は見つからなかったため、基本形「кіт」を表示しています");
    ASSERT_FALSE(outcome.rows.empty());
    // Each Cyrillic letter takes two bytes in UTF-8, so the three letters of "кіт" are the first 6
    // bytes.
    EXPECT_EQ(outcome.rows.front().pieces.front().text.substr(0, 6), "кіт");
    // The step's search said so while it ran.
    EXPECT_NE(std::find(outcome.statuses.begin(), outcome.statuses.end(), "「кіт」を検索中…"), outcome.statuses.end());
}

// Typed with the apostrophe of the Cyrillic typing or of a Latin keyboard: shown as the site
// spells it, which is no base form.
TEST_F(SearchRunFormsTest, AWordWithAnotherApostropheIsShownAsTheSiteSpellsIt) {
    for (const std::string word : {"м\u02BCясо", "м'ясо"}) {
        // asked() covers the whole test, so each pass skips the requests of earlier ones: the
        // second word starts at 2 and compares entries 2 and 3.
        const std::size_t before = asked().size();
        const Outcome outcome = run(word, test::shared_uk_dictionary());
        ASSERT_TRUE(outcome.converted) << word;
        const std::vector<std::string> all = asked();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  (std::vector<std::string>{word, "м\u2019ясо"}));
        EXPECT_EQ(outcome.forms.shown, "м\u2019ясо");
        EXPECT_TRUE(outcome.forms.respelled);
        ASSERT_FALSE(outcome.rows.empty()) << word;
        // rfind from position 0 can match only at the very beginning, so this checks a prefix and
        // leaves the rest of the status open.
        EXPECT_EQ(outcome.status.rfind("「м\u2019ясо」完了", 0), 0u) << outcome.status;
    }
}

TEST_F(SearchRunFormsTest, ABaseFormsSavedCorrectionIsShownWithoutFetchingOrTranslatingIt) {
    // The correction is filed under the base form, not the typed word. The site is still asked for
    // "котові", whose empty page leaves nothing to translate; "кіт" is then answered from the
    // saved rows.
    const std::vector<ResultRow> saved = {{"body", {{false, "кіт "}, {true, "猫（直した訳）"}}}};
    const Outcome outcome = run("котові", test::shared_uk_dictionary(), {}, {{"кіт", {saved, "2026-01-02T03:04:05"}}});
    ASSERT_TRUE(outcome.converted);
    EXPECT_EQ(asked(), std::vector<std::string>{"котові"});
    EXPECT_EQ(outcome.forms.shown, "кіт");
    EXPECT_TRUE(outcome.forms.corrected);
    EXPECT_EQ(outcome.rows, saved);
    EXPECT_EQ(outcome.status, "「кіт」：保存した修正データを表示しています（2026-01-02T03:04:05）　※元のデータを取得し直すには、"
                              "［保存した修正データを使う］のチェックを外して検索");
    EXPECT_TRUE(services_.requests().empty()) << "nothing is translated";
}

TEST_F(SearchRunFormsTest, NothingFoundSaysSoAndThatSuggestionsFollow) {
    // Status and suggestions go together: the closing もしかして: appears here, where there are
    // suggestions, and is missing in the second run, where the list is empty.
    const Outcome misspelt = run("котт", test::shared_uk_dictionary());
    ASSERT_TRUE(misspelt.converted);
    EXPECT_FALSE(misspelt.forms.suggestions.empty());
    EXPECT_EQ(misspelt.status, "「котт」は見つかりませんでした。もしかして:");
    // A base form's page empty as well: nothing found, and no suggestions for a known form.
    const Outcome known = run("книгою", test::shared_uk_dictionary());
    ASSERT_TRUE(known.converted);
    EXPECT_TRUE(known.forms.suggestions.empty());
    EXPECT_EQ(known.status, "「книгою」は見つかりませんでした");
}

TEST_F(SearchRunFormsTest, WithoutTheDictionaryTheRunIsAsBefore) {
    // A null dictionary turns the forms step off: one request, no base forms, and the typed word
    // stays the one shown.
    const Outcome outcome = run("котові", nullptr);
    ASSERT_TRUE(outcome.converted);
    EXPECT_EQ(asked(), std::vector<std::string>{"котові"});
    EXPECT_EQ(outcome.forms.shown, "котові");
    EXPECT_TRUE(outcome.forms.base_forms.empty());
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_EQ(outcome.status, "「котові」は見つかりませんでした");
}

TEST_F(SearchRunFormsTest, AFailedSearchOfABaseFormIsLoggedAndCountsAsNotFound) {
    // The typed word gets its normal empty page and only "кіт" is answered with 503, so the
    // failure falls inside the forms step. The run must still deliver an outcome, with the typed
    // word shown and the failure in the log.
    const Outcome outcome = run("котові", test::shared_uk_dictionary(), "кіт");
    ASSERT_TRUE(outcome.converted);
    EXPECT_EQ(asked(), (std::vector<std::string>{"котові", "кіт"}));
    EXPECT_EQ(outcome.forms.shown, "котові");
    EXPECT_TRUE(outcome.rows.empty());
    const std::string log = error_log();
    EXPECT_NE(log.find("word=кіт"), std::string::npos) << log;
    EXPECT_NE(log.find("base_form"), std::string::npos) << log;
}

// A base form's long page is shown first screen first, as the word's own would be: its beginning
// made from what the translator knows, and then the whole, which is the form's and begins so.
TEST_F(SearchRunFormsTest, ABaseFormsLongPageGetsAFirstScreenThatItsWholeBeginsWith) {
    base_page_ = test::long_result_page(40);
    // This run only fills the cache. It searches "кіт" directly, so it needs no dictionary, and
    // the 40-entry page gives the next run's translator the beginning of the longer page.
    ASSERT_TRUE(run("кіт", nullptr).converted) << "the page's beginning is translated and cached";
    base_page_ = test::long_result_page(200);
    const Outcome outcome = run("котові", test::shared_uk_dictionary());
    ASSERT_TRUE(outcome.converted);
    EXPECT_EQ(outcome.forms.shown, "кіт");
    ASSERT_EQ(outcome.first_screens.size(), 1u);
    const std::vector<ResultRow>& first = outcome.first_screens.front();
    EXPECT_GE(first.size(), FIRST_SCREEN_ROWS / 2);
    // 200 entries of six rows make 1200, so the whole page has to arrive after the first screen,
    // not just the part already known.
    EXPECT_EQ(outcome.rows.size(), 200u * 6);
    EXPECT_TRUE(begins_with(outcome.rows, first));
}

}  // namespace
}  // namespace vokra

/*
 * Exercises the step that follows a search: when the typed word's page is empty, other forms of
 * the word are tried in order until one has a page or a saved correction. The step replaces the
 * caller's lines with the page found and reports the word shown, the base forms and any
 * suggestions. FakePages plays the site and notes each word it is asked for, so the tests can
 * check the order and number of requests as well as the result. The word forms come from a shared
 * Ukrainian test dictionary.
 */
#include "lookup/forms_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"
#include "support/uk_dictionary.h"

namespace vokra {
namespace {

// A page of one line holding the text, so comparing lines tells whose page is shown.
std::vector<PageLine> page(const std::string& text) { return {PageLine{"p", text}}; }

// A site that has pages for some words, and the words that it was asked for, in order.
struct FakePages {
    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;

    // The returned function points back to this object, which must outlive it. Words are noted
    // before the lookup, so misses are counted too, and an empty page means that the word was not
    // found.
    FetchLines fetch() {
        return [this](const std::string& word) {
            asked.push_back(word);
            const auto it = pages.find(word);
            return it == pages.end() ? std::vector<PageLine>{} : page(it->second);
        };
    }
};

struct StepCase {
    const char* name;
    std::string typed;
    std::map<std::string, std::string> pages;  // the site's; the typed word's own is empty unless here
    std::vector<std::string> asked;            // the base forms searched, in order
    // Stays the typed word when nothing better is found.
    std::string shown;
    bool suggests;
};

TEST(FormsStep, AnEmptyResultTriesTheBaseFormsAndShowsTheFirstFound) {
    // In the "Києві" row the site has both Кий and кий. Київ is asked first and misses, then кий
    // is found and the search stops, so the lower-case spelling comes before the name Кий. The
    // apostrophe rows show that a typed U+02BC, ' or ` is first asked for as U+2019, and that a
    // word already spelt with U+2019 is not asked for again.
    const std::vector<StepCase> cases = {
        {"a base form found", "котові", {{"кіт", "кіт cat"}}, {"кіт"}, "кіт", false},
        {"no base form found", "котові", {}, {"кіт"}, "котові", false},
        {"a name first, then lower case", "Києві", {{"Кий", "Кий"}, {"кий", "кий"}}, {"Київ", "кий"}, "кий", false},
        {"the typed word found", "котові", {{"котові", "котові"}}, {}, "котові", false},
        {"a base form itself", "кіт", {}, {}, "кіт", false},
        {"a misspelling", "котт", {}, {}, "котт", true},
        {"Latin letters", "kit", {}, {}, "kit", false},
        {"mixed scripts", "кiт", {}, {}, "кiт", false},
        {"the site's spelling", "м\u02BCясо", {{"м\u2019ясо", "м\u2019ясо meat"}}, {"м\u2019ясо"}, "м\u2019ясо", false},
        {"the site's spelling of a form", "м'ясом", {{"м\u2019ясом", "м\u2019ясом"}}, {"м\u2019ясом"}, "м\u2019ясом",
         false},
        {"the site's spelling, then the base forms", "м`ясом", {{"м'ясо", "м'ясо"}}, {"м\u2019ясом", "м'ясо"}, "м'ясо",
         false},
        {"spelt as the site spells", "м\u2019ясом", {{"м'ясо", "м'ясо"}}, {"м'ясо"}, "м'ясо", false},
        {"quotes are no apostrophes", "\u2018котові\u2019", {{"кіт", "кіт cat"}}, {"кіт"}, "кіт", false},
    };
    for (const auto& c : cases) {
        FakePages site{c.pages, {}};
        // The search for the typed word itself is the caller's work: the step receives its lines,
        // and the word does not appear among those asked for.
        std::vector<PageLine> lines = c.pages.contains(c.typed) ? page(c.pages.at(c.typed)) : std::vector<PageLine>{};
        const FormsOutcome outcome = forms_step(test::uk_dictionary(), c.typed, lines, site.fetch());
        EXPECT_EQ(site.asked, c.asked) << c.name;
        EXPECT_EQ(outcome.shown, c.shown) << c.name;
        const auto shown_page = c.pages.find(c.shown);
        // The lines are both input and output: they end as the page of the word shown, or stay
        // empty when no form was found.
        EXPECT_EQ(lines, shown_page == c.pages.end() ? std::vector<PageLine>{} : page(shown_page->second)) << c.name;
        EXPECT_EQ(outcome.base_forms, test::uk_dictionary().base_forms(c.typed)) << c.name;
        EXPECT_EQ(!outcome.suggestions.empty(), c.suggests) << c.name;
        if (c.suggests) {
            EXPECT_EQ(outcome.suggestions, test::uk_dictionary().suggestions(c.typed)) << c.name;
        }
    }
}

TEST(FormsStep, WhenNoneIsFoundEveryFormToTryIsSearchedOnce) {
    // The largest number of requests for one word. The check after the loop makes sure that at
    // least one of these words reaches the limit, so the limit is really put to the test.
    std::size_t most = 0;
    for (const std::string word : {"Києві", "котові", "книгою", "стали", "печі"}) {
        FakePages site;
        std::vector<PageLine> lines;
        const FormsOutcome outcome = forms_step(test::uk_dictionary(), word, lines, site.fetch());
        // The site has no pages, so the whole list is worked through; comparing in order rules out
        // a form left out, added or asked for twice.
        EXPECT_EQ(site.asked, forms_to_try(word, test::uk_dictionary().base_forms(word), test::uk_dictionary().frequency())) << word;
        EXPECT_EQ(outcome.shown, word);
        most = std::max(most, site.asked.size());
    }
    EXPECT_EQ(most, MAX_FORMS_TO_TRY);
}

TEST(FormsStep, ABaseFormsSavedCorrectionIsShownInPlaceOfItsPage) {
    struct CorrectedCase {
        const char* name;
        std::string typed;
        std::map<std::string, std::string> pages;
        std::set<std::string> corrected;  // the words with a saved correction
        std::vector<std::string> asked;
        std::string shown;
        bool shows_correction;
    };
    // A form's correction is looked up before its page is fetched, so "кіт" is shown with no
    // request at all. For "Києві" the pages of Київ and кий are missed first, then Кий is reached
    // and its correction is used. When Київ has a page, the later correction no longer matters.
    const std::vector<CorrectedCase> cases = {
        {"the form's correction", "котові", {{"кіт", "кіт cat"}}, {"кіт"}, {}, "кіт", true},
        {"a later form's", "Києві", {}, {"Кий"}, {"Київ", "кий"}, "Кий", true},
        {"an earlier form's page", "Києві", {{"Київ", "Київ"}}, {"Кий"}, {"Київ"}, "Київ", false},
        {"the typed word found", "котові", {{"котові", "котові"}}, {"кіт"}, {}, "котові", false},
        {"no form of the word", "котові", {}, {"пес"}, {"кіт"}, "котові", false},
    };
    for (const auto& c : cases) {
        FakePages site{c.pages, {}};
        std::vector<PageLine> lines = c.pages.contains(c.typed) ? page(c.pages.at(c.typed)) : std::vector<PageLine>{};
        // The last argument holds two callbacks: whether a word has a saved correction, and
        // whether the run was cancelled, which is left empty here.
        const FormsOutcome outcome = forms_step(test::uk_dictionary(), c.typed, lines, site.fetch(),
                                                {[&](const std::string& word) { return c.corrected.contains(word); }, {}});
        EXPECT_EQ(site.asked, c.asked) << c.name;
        EXPECT_EQ(outcome.shown, c.shown) << c.name;
        EXPECT_EQ(outcome.corrected, c.shows_correction) << c.name;
        if (c.shows_correction) {
            // Holds even where the site has a page for that form, so the caller has to take the
            // content from the correction.
            EXPECT_TRUE(lines.empty()) << c.name;
        }
    }
}

TEST(FormsStep, AFailedFetchReachesTheCaller) {
    std::vector<PageLine> lines;
    // The word needs a base form, or the fetch would not be called and nothing would be thrown.
    EXPECT_THROW(forms_step(test::uk_dictionary(), "котові", lines, [](const std::string&) -> std::vector<PageLine> {
                     throw std::runtime_error("down");
                 }),
                 std::runtime_error);
}

TEST(FormsStep, TheStatusNamesBothWords) {
    EXPECT_EQ(base_form_status("котові", "кіт"), "「котові」は見つからなかったため、基本形「кіт」を表示しています");
}

TEST(FormsStep, OnceCancelledHunspellsSlowSuggestionsAreNotAskedFor) {
    // No word is one slip from "будьласка": only Hunspell's own suggestions have будь ласка.
    FakePages site;
    std::vector<PageLine> lines;
    EXPECT_FALSE(forms_step(test::uk_dictionary(), "будьласка", lines, site.fetch()).suggestions.empty());
    // The same word and the same empty lines as above; only the cancel callback differs, so it
    // alone accounts for the missing suggestions.
    EXPECT_TRUE(forms_step(test::uk_dictionary(), "будьласка", lines, site.fetch(), {{}, [] { return true; }}).suggestions.empty());
}

}  // namespace
}  // namespace vokra

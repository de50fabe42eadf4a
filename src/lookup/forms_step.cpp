/*
 * Picks what a search shows when the typed word's own page is empty. forms_step walks the
 * candidate spellings in order, and the first with a saved correction or a page with lines ends
 * the walk; `lines` is both its input and its output.
 */
#include "lookup/forms_step.h"

#include "core/word_chars.h"
#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"

namespace vokra {

namespace {

constexpr char32_t SITE_APOSTROPHE = U'\u2019';

}  // namespace

std::string base_form_status(std::string_view typed, std::string_view shown) {
    return "「" + std::string(typed) + "」は見つからなかったため、基本形「" + std::string(shown) + "」を表示しています";
}

FormsOutcome forms_step(const FormsDictionary& forms, const std::string& typed, std::vector<PageLine>& lines,
                        const FetchLines& fetch, const FormsStepChecks& checks) {
    // Base forms are looked up even when the page has lines, since the line above the result shows
    // them.
    FormsOutcome outcome{typed, forms.base_forms(typed), {}};
    if (!lines.empty()) return outcome;
    std::vector<std::string> to_try = forms_to_try(typed, outcome.base_forms, forms.frequency());
    // The site's pages write the apostrophe ’, and its search finds a word only so spelt.
    const std::string site_spelling = fold_apostrophes(typed, SITE_APOSTROPHE);
    // Goes in front, so that the typed word itself, don't as don’t, is tried before its base
    // forms.
    if (site_spelling != typed) to_try.insert(to_try.begin(), site_spelling);
    for (const std::string& form : to_try) {
        // Calling an empty std::function throws, and the default `checks` holds one, so it is
        // tested first.
        if (checks.has_correction && checks.has_correction(form)) {
            outcome.shown = form;
            outcome.corrected = true;
            return outcome;
        }
        std::vector<PageLine> found = fetch(form);
        if (found.empty()) continue;
        lines = std::move(found);
        outcome.shown = form;
        outcome.respelled = form == site_spelling;
        return outcome;
    }
    // Reached only when no candidate gave a result.
    if (outcome.base_forms.empty()) outcome.suggestions = forms.suggestions(typed, checks.cancelled);
    return outcome;
}

}  // namespace vokra

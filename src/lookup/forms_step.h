#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vokra {

class FormsDictionary;

// What the word-form dictionary added to a search run.
struct FormsOutcome {
    std::string shown;                     // the word whose result is shown: the typed one or a base form
    std::vector<std::string> base_forms;   // of the typed word, for the line above the result
    std::vector<std::string> suggestions;  // when nothing was found and the word has no base form
    bool corrected = false;                // `shown` is a base form whose saved correction is shown
    bool respelled = false;                // `shown` is the typed word as the site spells it
};

// The status when a base form's result is shown in place of the typed word's empty one.
std::string base_form_status(std::string_view typed, std::string_view shown);

// Fetches the lines of one word's result page.
using FetchLines = std::function<std::vector<PageLine>(const std::string& word)>;
// Whether a word has a saved correction, which is shown in place of its page.
using HasCorrection = std::function<bool(const std::string& word)>;

// What a run may add to the forms step: which forms have a saved correction, and whether the run
// was given up, after which Hunspell's slow suggestions are not asked for.
struct FormsStepChecks {
    HasCorrection has_correction;
    std::function<bool()> cancelled;
};

// The forms step of a search whose own page had `lines`: the typed word's base forms, and when
// the page was empty, the typed word as the site spells it (every apostrophe between letters ’),
// when that differs, and then the first of forms_to_try, the first of them that has a saved
// correction (it is not fetched; `lines` stay empty) or whose page has lines (they then replace
// `lines`), or else the word's suggestions. A base form's own empty page starts no step. `fetch` may throw; what it throws
// reaches the caller.
FormsOutcome forms_step(const FormsDictionary& forms, const std::string& typed, std::vector<PageLine>& lines,
                        const FetchLines& fetch, const FormsStepChecks& checks = {});

}  // namespace vokra

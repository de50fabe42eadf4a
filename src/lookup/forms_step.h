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
};

// The status when a base form's result is shown in place of the typed word's empty one.
std::string base_form_status(std::string_view typed, std::string_view shown);

// Fetches the lines of one word's result page.
using FetchLines = std::function<std::vector<PageLine>(const std::string& word)>;

// The forms step of a search whose own page had `lines`: the typed word's base forms, and when
// the page was empty, the first of forms_to_try whose page has lines (its lines then replace
// `lines`), or else the word's suggestions. A base form's own empty page starts no step.
// `fetch` may throw; what it throws reaches the caller. Once `cancelled` says so, Hunspell's slow
// suggestions are not asked for.
FormsOutcome forms_step(const FormsDictionary& forms, const std::string& typed, std::vector<PageLine>& lines,
                        const FetchLines& fetch, const std::function<bool()>& cancelled = {});

}  // namespace vokra

#include "lookup/forms_step.h"

#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"

namespace vokra {

std::string base_form_status(std::string_view typed, std::string_view shown) {
    return "「" + std::string(typed) + "」は見つからなかったため、基本形「" + std::string(shown) + "」を表示しています";
}

FormsOutcome forms_step(const FormsDictionary& forms, const std::string& typed, std::vector<PageLine>& lines,
                        const FetchLines& fetch, const FormsStepChecks& checks) {
    FormsOutcome outcome{typed, forms.base_forms(typed), {}};
    if (!lines.empty()) return outcome;
    for (const std::string& form : forms_to_try(typed, outcome.base_forms, forms.frequency())) {
        if (checks.has_correction && checks.has_correction(form)) {
            outcome.shown = form;
            outcome.corrected = true;
            return outcome;
        }
        std::vector<PageLine> found = fetch(form);
        if (found.empty()) continue;
        lines = std::move(found);
        outcome.shown = form;
        return outcome;
    }
    if (outcome.base_forms.empty()) outcome.suggestions = forms.suggestions(typed, checks.cancelled);
    return outcome;
}

}  // namespace vokra

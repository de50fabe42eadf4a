#include "forms/forms_to_try.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "forms/lower_case.h"
#include "forms/word_frequency.h"

namespace vokra {

namespace {

// A name that is nothing else, as Київ beside кий and Кий; Стан beside стан is not one.
bool only_a_name(const std::string& form, const std::vector<std::string>& base_forms) {
    if (!starts_upper(form)) return false;
    const std::string lower = lower_case(form);
    return std::none_of(base_forms.begin(), base_forms.end(), [&](const std::string& other) { return other == lower; });
}

}  // namespace

std::vector<std::string> forms_to_try(std::string_view typed, const std::vector<std::string>& base_forms,
                                      const WordFrequency& frequency) {
    const bool capitalised = starts_upper(typed);
    // Otherwise a capitalised word is most often one at the start of a sentence: "Станом" is стан
    // before the name Стан, which ranks the same.
    const auto key = [&](const std::string& form) {
        return std::tuple(!(capitalised && only_a_name(form, base_forms)),
                          frequency.rank(form).value_or(std::numeric_limits<std::size_t>::max()), starts_upper(form));
    };
    std::vector<std::string> forms = base_forms;
    std::stable_sort(forms.begin(), forms.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    if (forms.size() > MAX_FORMS_TO_TRY) forms.resize(MAX_FORMS_TO_TRY);
    return forms;
}

}  // namespace vokra

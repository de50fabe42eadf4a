#include "forms/forms_to_try.h"

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

namespace {

// Case of the first letter; a word that starts with no letter counts as lower case.
bool starts_upper(std::string_view word) {
    word = trim(word);
    std::size_t pos = 0;
    while (pos < word.size()) {
        const char32_t c = next_code_point(word, pos);
        if (u_isalpha(static_cast<UChar32>(c))) return u_isupper(static_cast<UChar32>(c));
    }
    return false;
}

}  // namespace

std::vector<std::string> forms_to_try(std::string_view typed, const std::vector<std::string>& base_forms) {
    const bool upper = starts_upper(typed);
    std::vector<std::string> same_case;
    std::vector<std::string> other_case;
    for (const auto& form : base_forms) (starts_upper(form) == upper ? same_case : other_case).push_back(form);
    same_case.insert(same_case.end(), other_case.begin(), other_case.end());
    if (same_case.size() > MAX_FORMS_TO_TRY) same_case.resize(MAX_FORMS_TO_TRY);
    return same_case;
}

}  // namespace vokra

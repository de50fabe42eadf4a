#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// How many base forms a search that found nothing tries by itself.
inline constexpr std::size_t MAX_FORMS_TO_TRY = 3;

// The base forms to search, in order, when the typed word itself found nothing: at most
// MAX_FORMS_TO_TRY, those whose first letter has the case of the typed word's first letter before
// the others, each group in the dictionary's order. "Києві" with кий, Київ, Кий tries Київ, Кий,
// кий.
std::vector<std::string> forms_to_try(std::string_view typed, const std::vector<std::string>& base_forms);

}  // namespace vokra

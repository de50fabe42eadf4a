#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

class WordFrequency;

// How many base forms a search that found nothing tries by itself.
inline constexpr std::size_t MAX_FORMS_TO_TRY = 3;

// The base forms to search, in order, when the typed word itself found nothing: at most
// MAX_FORMS_TO_TRY, the most frequent first ("року" with рок, рік tries рік, рок), forms the list
// lacks after the others, and of forms that rank the same the lower-case ones first ("Станом"
// with Стан, стан tries стан, Стан). A capitalised word tries the names that are nothing else
// first: "Києві" with кий, Київ, Кий tries Київ, кий, Кий.
std::vector<std::string> forms_to_try(std::string_view typed, const std::vector<std::string>& base_forms,
                                      const WordFrequency& frequency);

}  // namespace vokra

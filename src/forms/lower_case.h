#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The word with every letter in lower case ("Києві" → києві), for comparing a word at the start
// of a sentence with the dictionary's lower-case forms.
std::string lower_case(std::string_view word);

// Whether the first letter is upper case; a word that starts with no letter counts as lower case.
bool starts_upper(std::string_view word);

}  // namespace vokra

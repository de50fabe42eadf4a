#pragma once

#include <string_view>
#include <vector>

namespace vokra {

// The dictionary forms of the frequent irregular words whose forms Hunspell's Ukrainian
// dictionary lists as words of their own: "були" → бути, "людей" → люди, людина, "очі" → око.
// The word in lower case, its apostrophe written '; nothing for any other word.
std::vector<std::string_view> irregular_forms(std::string_view word);

}  // namespace vokra

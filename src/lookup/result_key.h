#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// The key of a result and of its saved correction: the dictionary value (or "None"), "|", and
// the word as fold_word folds it, so that spellings that differ only in blanks, case,
// composition or the apostrophes between letters share one key.
std::string edit_key(std::string_view word, const std::optional<std::string>& dict_value);

}  // namespace vokra

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// The key of a result and of its saved correction: the dictionary value (or "None"), "|", and
// the word trimmed, fully lower-cased and composed (NFC), so that spellings that differ only in
// blanks, case or composition share one key.
std::string edit_key(std::string_view word, const std::optional<std::string>& dict_value);

}  // namespace vokra

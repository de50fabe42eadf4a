#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The word as result keys compare it: trimmed of white space, lower-cased with the full Unicode
// case mapping, then in NFC. Words that differ only in those ways fold to the same text.
std::string fold_word(std::string_view word);

}  // namespace vokra

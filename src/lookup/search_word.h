#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The word a search, the history and the completion use for what the user typed: trimmed, and
// without the stress marks (U+0301) that a word copied from a result carries, so that "сло́во"
// finds what "слово" finds.
std::string search_word(std::string_view typed);

}  // namespace vokra

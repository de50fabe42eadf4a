#pragma once

#include <cstddef>
#include <string_view>

namespace vokra {

// A selection or a handed-over request of more words than this is a text to read, not a word
// to look up.
inline constexpr std::size_t MOST_WORDS_LOOKED_UP = 12;

// Whether `request` holds more than MOST_WORDS_LOOKED_UP words parted by white space.
bool is_text_to_read(std::string_view request);

}  // namespace vokra

#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The key of a word of a text, as the history compares words: stress marks (U+0301) dropped,
// the apostrophes ’ and ʼ written as ', lower-cased and composed ("М’я́со" → "м'ясо").
std::string reading_key(std::string_view word);

}  // namespace vokra

#pragma once

#include <string_view>
#include <vector>

#include "reading/text_span.h"

namespace vokra {

// The Ukrainian words of a UTF-8 text, in order: Cyrillic letters with the combining marks on
// them (the stress U+0301), joined by an apostrophe (' ’ ʼ) or a hyphen that stands between two
// letters ("м'ясо", "будь-який"). Digits, Latin letters, punctuation and a joiner at a word's
// edge or doubled are not part of any word.
std::vector<TextSpan> word_spans(std::string_view text);

}  // namespace vokra

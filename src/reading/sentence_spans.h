#pragma once

#include <string_view>
#include <vector>

#include "reading/text_span.h"

namespace vokra {

// The sentences of a UTF-8 text, one after another and together the whole text (none for an
// empty one). A sentence ends after the white space that follows . ! ? or … (with closing quotes
// or brackets after them), and at a blank line. Abbreviations are not told apart: "т. д." ends
// one.
std::vector<TextSpan> sentence_spans(std::string_view text);

}  // namespace vokra

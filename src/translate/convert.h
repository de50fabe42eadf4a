#pragma once

#include <optional>
#include <vector>

#include "core/types.h"

namespace vokra {

class Translator;

// One row per line, of the line's kind: non-English segments as they are, English ones as their
// Japanese text (followed by the English in "［ ］" with `keep_english`), one piece per segment.
// The English texts of the whole page go to the translator in one call; a page without any
// clears the translator's `last_engine` and `warning` instead.
std::vector<ResultRow> convert(const std::vector<PageLine>& lines, Translator& translator, bool keep_english = false);

// The same rows from what the translator knows without an engine (Translator::translate_known),
// or nothing; the translator's status stays as it was.
std::optional<std::vector<ResultRow>> convert_known(const std::vector<PageLine>& lines, Translator& translator,
                                                    bool keep_english = false);

}  // namespace vokra

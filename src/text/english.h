#pragma once

#include <string_view>
#include <vector>

#include "core/types.h"
#include "text/segment_view.h"

namespace vokra {

// The steps of split_segments below the Cyrillic words. Each appends its segments to `out`.

// A non-empty part of a line without Cyrillic words: English cores and the gaps around them.
void _split_latin(std::string_view chunk, std::vector<Segment>& out);
void _split_latin(std::string_view chunk, std::vector<SegmentView>& out);

// One English core: ";" separators, front and back labels, the English text between them.
void _refine_english(std::string_view core, std::vector<Segment>& out);
void _refine_english(std::string_view core, std::vector<SegmentView>& out);

// A grammar label such as "n", "adj." or "etc.".
bool _is_label(std::string_view tok);

}  // namespace vokra

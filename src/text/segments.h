#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "text/segment_view.h"

namespace vokra {

// Cuts one line into Cyrillic words, English stretches (with grammar labels split off) and the
// rest; the segments joined in order give back the line.
std::vector<Segment> split_segments(std::string_view line);

// The same segments as views into `line`, appended to `out`.
void split_segment_views(std::string_view line, std::vector<SegmentView>& out);

// The Japanese abbreviation for a grammar label such as "n." or "etc.", or nothing.
std::optional<std::string> abbrev_ja(std::string_view text);

}  // namespace vokra

#pragma once

#include <string_view>

namespace vokra {

// A segment as a view of the line it was cut from, for callers that copy only what they keep.
struct SegmentView {
    bool is_english = false;
    std::string_view text;
};

}  // namespace vokra

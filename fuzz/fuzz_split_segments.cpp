/*
 * Splits arbitrary bytes and checks that the segments, joined in order, give the input back byte
 * for byte.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/segments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const bool two_spaces = line.find("  ") != std::string_view::npos;
    std::string joined;
    for (const vokra::Segment& segment : vokra::split_segments(line)) {
        // An empty segment is tolerated only when the input holds two spaces in a row.
        FUZZ_CHECK(two_spaces || !segment.text.empty());
        joined += segment.text;
        if (segment.is_english) (void)vokra::abbrev_ja(segment.text);
    }
    FUZZ_CHECK(joined == line);
    (void)vokra::abbrev_ja(line);
    return 0;
}

#pragma once

#include <cstddef>
#include <string_view>

namespace vokra {

// What a quick look at a page's tags, without parsing it, finds of the two shapes that make the
// HTML parser's work grow with the square of the page: elements nested inside each other, and
// formatting elements (b, i, a, font…) left open, which the parser copies again at every block.
struct PageShape {
    std::size_t depth = 0;            // the deepest nesting of elements that stay open
    std::size_t open_formatting = 0;  // the most formatting elements open at once
};

// The limits, far beyond any dictionary page: the site's pages in the tests and the benchmark's
// result pages of up to 9,600 entries reach 9 levels and 1 open formatting element, and a page
// whose every entry leaves a div open nests as deep as it has entries. Within them a page costs
// the parser at most about 12 times (nesting, where each tag looks down the open elements) and
// 9 times (formatting, which it copies into every paragraph) what a plain page of its size does,
// where without them 1 MB of nested tags keeps it busy for 18 s.
inline constexpr std::size_t MAX_PAGE_DEPTH = 4096;
inline constexpr std::size_t MAX_OPEN_FORMATTING = 16;

// Scans the whole page, for tests and measurements; the figures are those of the tags alone, an
// approximation of the parser's tree. The depth follows how the parser closes paragraphs, list
// items and blocks; where it cannot it keeps elements open, except that it counts a table and
// its cells but not the rows between them, so that the tree is at most twice as deep. Slow on a
// page with thousands of distinct formatting elements left open.
PageShape measure_page_shape(std::string_view html);

// Fails with RuntimeError "ページが複雑すぎます（…）" as soon as the page goes beyond a limit, before
// a parse that could keep a core busy for many seconds.
void check_page_shape(std::string_view html);

}  // namespace vokra

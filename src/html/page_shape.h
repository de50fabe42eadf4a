#pragma once

#include <cstddef>
#include <string_view>

namespace vokra {

// What a quick look at a page's tags, without parsing it, finds of the shapes that make the HTML
// parser's work grow with the square of the page: elements nested inside each other, which the
// parser looks down in search of an element to close at many tags, and formatting elements (b,
// i, a, font…) left open, which it copies again at every block.
struct PageShape {
    std::size_t depth = 0;            // the deepest nesting of elements that stay open
    std::size_t open_formatting = 0;  // the most formatting elements open at once
    std::size_t scope_steps = 0;      // open elements passed in those searches, all told
};

// The limits, far beyond any dictionary page: the site's pages in the tests and the benchmark's
// result pages of up to 9,600 entries reach 9 levels, 1 open formatting element and 0.08 steps
// a byte; a page whose every entry leaves a div open nests as deep as it has entries and takes
// a step a byte for each 210 entries. A step costs the parser about 2 ns, so that within the
// limits a page costs it at most about 65 ns a byte (and 35 ms) more than a flat page, which is
// what a result page's whole parse costs, and at most 9 times (formatting, which it copies into
// every paragraph) what a plain page of its size does; without them 1 MB of nested tags kept it
// busy for 18 s.
inline constexpr std::size_t MAX_PAGE_DEPTH = 4096;
inline constexpr std::size_t MAX_OPEN_FORMATTING = 16;
inline constexpr std::size_t MAX_SCOPE_STEPS_PER_BYTE = 32;
inline constexpr std::size_t MAX_SCOPE_STEPS_BASE = std::size_t{16} << 20;

// Scans the whole page, for tests and measurements; the figures are those of the tags alone, an
// approximation of the parser's tree. The depth follows how the parser closes paragraphs, list
// items and blocks; where it cannot it keeps elements open, except that it counts a table and
// its cells but not the rows between them, so that the tree is at most twice as deep. Slow on a
// page with thousands of distinct formatting elements left open.
PageShape measure_page_shape(std::string_view html);

// The most scope steps that a page of `html_bytes` may take.
std::size_t max_scope_steps(std::size_t html_bytes);

// Fails with RuntimeError "ページが複雑すぎます（…）" as soon as the page goes beyond a limit, before
// a parse that could keep a core busy for many seconds.
void check_page_shape(std::string_view html);

}  // namespace vokra

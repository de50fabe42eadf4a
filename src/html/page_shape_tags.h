#pragma once

#include <cstdint>
#include <string_view>

// The tags that the page-shape scan treats apart, with how the HTML parser nests them. Where the
// scan cannot follow the parser exactly it keeps elements open that the parser may close, so that
// its depth may come out larger than the tree's, but not smaller.
namespace vokra::page_shape_tags {

// How the parser treats an element's tags, as far as nesting goes.
enum TagTrait : std::uint32_t {
    FORMATTING = 1 << 0,       // kept on the list of active formatting elements
    MARKER = 1 << 1,           // puts a marker on that list, cleared when the element closes
    START_ENDS_CELL = 1 << 2,  // a start tag that closes an open cell
    END_ENDS_CELL = 1 << 3,    // an end tag that closes an open cell
    UNNESTED = 1 << 4,         // void, or closed by a sibling of its kind or by its parent: never deep
    RAW_TEXT = 1 << 5,         // its text is not markup
    HEADING = 1 << 6,          // closes an open heading
    FOREIGN = 1 << 7,          // svg and math, where "/>" closes the element
    CLOSES_SAME = 1 << 8,      // closes an open element of its own name first
    CLOSES_P = 1 << 9,         // a start tag that closes a paragraph open within the scope
    BOUNDARY = 1 << 10,        // the edge of a scope (the button scope, the widest)
    SPECIAL = 1 << 11,         // an end tag of another name does not close an element outside it
    PASSABLE = 1 << 12,        // special, but a list item's start tag looks past it
    LIST_ITEM = 1 << 13,       // li: closes the li that no other special element covers
    DEF_ITEM = 1 << 14,        // dd, dt: the same for either
    SEEKS_OWN = 1 << 15,       // a start tag that looks for an open element of its kind in scope
    SEEKS_P = 1 << 16,         // a start tag that looks for a paragraph in scope, closing none
    SEEKS_RUBY = 1 << 17,      // a start tag that looks for a ruby element in scope
};

struct KnownTag {
    std::string_view name;
    std::uint32_t traits;
};

constexpr std::uint32_t BLOCK = CLOSES_P | SPECIAL;
constexpr std::uint32_t CELL_TRAITS = MARKER | START_ENDS_CELL | END_ENDS_CELL | BOUNDARY | SPECIAL;
constexpr std::uint32_t ROW_TRAITS = START_ENDS_CELL | END_ENDS_CELL | UNNESTED | SPECIAL;
constexpr std::uint32_t SCOPED = MARKER | BOUNDARY | SPECIAL;

constexpr KnownTag KNOWN_TAGS[] = {
    {"a", FORMATTING | CLOSES_SAME}, {"nobr", FORMATTING | CLOSES_SAME | SEEKS_OWN}, {"b", FORMATTING},
    {"big", FORMATTING}, {"code", FORMATTING}, {"em", FORMATTING}, {"font", FORMATTING}, {"i", FORMATTING},
    {"s", FORMATTING}, {"small", FORMATTING}, {"strike", FORMATTING}, {"strong", FORMATTING},
    {"tt", FORMATTING}, {"u", FORMATTING},
    {"td", CELL_TRAITS}, {"th", CELL_TRAITS}, {"caption", MARKER | START_ENDS_CELL | UNNESTED | SPECIAL},
    {"applet", SCOPED}, {"object", SCOPED}, {"marquee", SCOPED}, {"template", SCOPED},
    {"button", CLOSES_SAME | BOUNDARY | SPECIAL | SEEKS_OWN},
    {"tr", ROW_TRAITS}, {"tbody", ROW_TRAITS}, {"thead", ROW_TRAITS}, {"tfoot", ROW_TRAITS},
    {"col", START_ENDS_CELL | UNNESTED}, {"colgroup", START_ENDS_CELL | UNNESTED},
    {"table", END_ENDS_CELL | BOUNDARY | SPECIAL | SEEKS_P},  // closes a paragraph only in standards mode
    {"html", UNNESTED | SPECIAL}, {"head", UNNESTED}, {"body", UNNESTED | SPECIAL},
    {"p", BLOCK | PASSABLE}, {"div", BLOCK | PASSABLE}, {"address", BLOCK | PASSABLE},
    {"li", BLOCK | LIST_ITEM}, {"dt", BLOCK | DEF_ITEM}, {"dd", BLOCK | DEF_ITEM},
    {"option", UNNESTED}, {"optgroup", UNNESTED}, {"rb", UNNESTED | SEEKS_RUBY},
    {"rt", UNNESTED | SEEKS_RUBY}, {"rp", UNNESTED | SEEKS_RUBY}, {"rtc", UNNESTED | SEEKS_RUBY}, {"ruby", 0}, {"frameset", UNNESTED},
    {"area", UNNESTED}, {"base", UNNESTED}, {"br", UNNESTED}, {"embed", UNNESTED}, {"hr", UNNESTED | CLOSES_P},
    {"img", UNNESTED}, {"image", UNNESTED}, {"input", UNNESTED}, {"link", UNNESTED}, {"meta", UNNESTED},
    {"param", UNNESTED}, {"source", UNNESTED}, {"track", UNNESTED}, {"wbr", UNNESTED},
    {"keygen", UNNESTED}, {"frame", UNNESTED}, {"basefont", UNNESTED}, {"bgsound", UNNESTED},
    {"script", RAW_TEXT}, {"style", RAW_TEXT}, {"textarea", RAW_TEXT}, {"title", RAW_TEXT},
    {"xmp", RAW_TEXT | CLOSES_P}, {"iframe", RAW_TEXT}, {"noembed", RAW_TEXT}, {"noframes", RAW_TEXT},
    {"plaintext", RAW_TEXT | CLOSES_P},
    {"h1", HEADING | BLOCK}, {"h2", HEADING | BLOCK}, {"h3", HEADING | BLOCK}, {"h4", HEADING | BLOCK},
    {"h5", HEADING | BLOCK}, {"h6", HEADING | BLOCK},
    {"svg", FOREIGN | BOUNDARY | SPECIAL}, {"math", FOREIGN | BOUNDARY | SPECIAL},
    {"select", CLOSES_SAME | SPECIAL}, {"form", BLOCK}, {"noscript", SPECIAL}, {"menuitem", SPECIAL},
    {"article", BLOCK}, {"aside", BLOCK}, {"blockquote", BLOCK}, {"center", BLOCK}, {"details", BLOCK},
    {"dialog", BLOCK}, {"dir", BLOCK}, {"dl", BLOCK}, {"fieldset", BLOCK}, {"figcaption", BLOCK},
    {"figure", BLOCK}, {"footer", BLOCK}, {"header", BLOCK}, {"hgroup", BLOCK}, {"main", BLOCK},
    {"menu", BLOCK}, {"nav", BLOCK}, {"ol", BLOCK}, {"section", BLOCK}, {"summary", BLOCK}, {"ul", BLOCK},
    {"pre", BLOCK}, {"listing", BLOCK},
};

}  // namespace vokra::page_shape_tags

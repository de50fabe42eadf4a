#pragma once

#include <cstdint>
#include <string_view>

// The tags that the page-shape scan treats apart, with how the HTML parser nests them.
namespace vokra::page_shape_tags {

// How the parser treats an element's tags, as far as nesting goes.
enum TagTrait : std::uint16_t {
    FORMATTING = 1 << 0,   // kept on the list of active formatting elements
    MARKER = 1 << 1,       // puts a marker on that list, cleared when the element closes
    CELL = 1 << 2,         // a table cell, whose marker the next cell or row also clears
    START_ENDS_CELL = 1 << 3,  // a start tag that closes an open cell
    END_ENDS_CELL = 1 << 4,    // an end tag that closes an open cell
    UNNESTED = 1 << 5,     // void, or closed by a sibling of its kind or by its parent: never deep
    RAW_TEXT = 1 << 6,      // its text is not markup
    HEADING = 1 << 7,      // closes an open heading
    FOREIGN = 1 << 8,      // svg and math, where "/>" closes the element
    CLOSES_SAME = 1 << 9,   // closes an open element of its own name first
    CLOSES_P = 1 << 10,     // a start tag that closes a paragraph open within the button scope
    BOUNDARY = 1 << 11,     // the edge of the button scope
};

struct KnownTag {
    std::string_view name;
    std::uint16_t traits;
};

constexpr std::uint16_t CELL_TRAITS = MARKER | CELL | START_ENDS_CELL | END_ENDS_CELL | BOUNDARY;
constexpr std::uint16_t ROW_TRAITS = START_ENDS_CELL | END_ENDS_CELL | UNNESTED;

constexpr KnownTag KNOWN_TAGS[] = {
    {"a", FORMATTING | CLOSES_SAME}, {"nobr", FORMATTING | CLOSES_SAME}, {"b", FORMATTING},
    {"big", FORMATTING}, {"code", FORMATTING}, {"em", FORMATTING}, {"font", FORMATTING}, {"i", FORMATTING},
    {"s", FORMATTING}, {"small", FORMATTING}, {"strike", FORMATTING}, {"strong", FORMATTING},
    {"tt", FORMATTING}, {"u", FORMATTING},
    {"td", CELL_TRAITS}, {"th", CELL_TRAITS}, {"caption", MARKER | START_ENDS_CELL | UNNESTED},
    {"applet", MARKER | BOUNDARY}, {"object", MARKER | BOUNDARY}, {"marquee", MARKER | BOUNDARY},
    {"template", MARKER | BOUNDARY}, {"button", CLOSES_SAME | BOUNDARY},
    {"tr", ROW_TRAITS}, {"tbody", ROW_TRAITS}, {"thead", ROW_TRAITS}, {"tfoot", ROW_TRAITS},
    {"col", START_ENDS_CELL | UNNESTED}, {"colgroup", START_ENDS_CELL | UNNESTED}, {"table", END_ENDS_CELL | BOUNDARY},  // closes a paragraph only in standards mode
    {"html", UNNESTED}, {"head", UNNESTED}, {"body", UNNESTED}, {"p", CLOSES_P}, {"li", UNNESTED | CLOSES_P},
    {"dt", UNNESTED | CLOSES_P}, {"dd", UNNESTED | CLOSES_P}, {"option", UNNESTED}, {"optgroup", UNNESTED}, {"rb", UNNESTED},
    {"rt", UNNESTED}, {"rp", UNNESTED}, {"rtc", UNNESTED}, {"frameset", UNNESTED},
    {"area", UNNESTED}, {"base", UNNESTED}, {"br", UNNESTED}, {"embed", UNNESTED}, {"hr", UNNESTED | CLOSES_P},
    {"img", UNNESTED}, {"image", UNNESTED}, {"input", UNNESTED}, {"link", UNNESTED}, {"meta", UNNESTED},
    {"param", UNNESTED}, {"source", UNNESTED}, {"track", UNNESTED}, {"wbr", UNNESTED},
    {"keygen", UNNESTED}, {"frame", UNNESTED}, {"basefont", UNNESTED}, {"bgsound", UNNESTED},
    {"script", RAW_TEXT}, {"style", RAW_TEXT}, {"textarea", RAW_TEXT}, {"title", RAW_TEXT},
    {"xmp", RAW_TEXT | CLOSES_P}, {"iframe", RAW_TEXT}, {"noembed", RAW_TEXT}, {"noframes", RAW_TEXT},
    {"plaintext", RAW_TEXT | CLOSES_P},
    {"h1", HEADING | CLOSES_P}, {"h2", HEADING | CLOSES_P}, {"h3", HEADING | CLOSES_P}, {"h4", HEADING | CLOSES_P},
    {"h5", HEADING | CLOSES_P}, {"h6", HEADING | CLOSES_P},
    {"svg", FOREIGN | BOUNDARY}, {"math", FOREIGN | BOUNDARY}, {"select", CLOSES_SAME},
    {"form", CLOSES_SAME | CLOSES_P},
    {"address", CLOSES_P}, {"article", CLOSES_P}, {"aside", CLOSES_P}, {"blockquote", CLOSES_P},
    {"center", CLOSES_P}, {"details", CLOSES_P}, {"dialog", CLOSES_P}, {"dir", CLOSES_P}, {"div", CLOSES_P},
    {"dl", CLOSES_P}, {"fieldset", CLOSES_P}, {"figcaption", CLOSES_P}, {"figure", CLOSES_P},
    {"footer", CLOSES_P}, {"header", CLOSES_P}, {"hgroup", CLOSES_P}, {"main", CLOSES_P}, {"menu", CLOSES_P},
    {"nav", CLOSES_P}, {"ol", CLOSES_P}, {"section", CLOSES_P}, {"summary", CLOSES_P}, {"ul", CLOSES_P},
    {"pre", CLOSES_P}, {"listing", CLOSES_P},
};

}  // namespace vokra::page_shape_tags

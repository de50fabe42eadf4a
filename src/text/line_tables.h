#pragma once

#include <array>
#include <string_view>

namespace vokra {

// Elements dropped with everything inside them before a page is read.
inline constexpr std::array<std::string_view, 11> DROPPED_ELEMENTS{
    "head", "script", "style", "noscript", "nav", "header", "footer", "form", "aside", "select", "title"};

// Class tokens and ids of the site's navigation, side bars and hidden helpers, compared without
// regard to case. A prefix entry also matches any token that begins with it.
struct NoiseToken {
    std::string_view token;
    bool prefix = false;
};
inline constexpr std::array<NoiseToken, 10> NOISE_TOKENS{{
    {"sidebar"}, {"region-sidebar", true}, {"navbar"}, {"navbar-header"}, {"navbar-collapse"},
    {"footer"}, {"breadcrumb"}, {"skip-link"}, {"element-invisible"}, {"region-header"},
}};

// Where the page's content is looked for, in this order: "#id", ".class" or an element name.
inline constexpr std::array<std::string_view, 6> ROOT_SELECTORS{
    "#block-system-main", ".region-content", "main", "#content", ".main-container", "body"};

// Elements that start and end a line. Headings are handled before this set is consulted.
inline constexpr std::array<std::string_view, 18> BLOCK{
    "p",  "dd", "dt", "h1", "h2", "h3", "h4",    "h5",      "h6",
    "li", "ol", "tr", "ul", "div", "table", "article", "section", "blockquote"};

// Headings that open a section of site notices, dropped up to the next heading; matched as
// prefixes, exactly.
inline constexpr std::array<std::string_view, 4> NOISE_HEAD{"Статистика", "Оголошення", "Важливе", "Посилання"};

template <std::size_t N>
constexpr bool contains(const std::array<std::string_view, N>& table, std::string_view name) {
    for (std::string_view entry : table) {
        if (entry == name) return true;
    }
    return false;
}

}  // namespace vokra

/*
 * Puts a note into the title of an HTML page by searching its text, without parsing it.
 * with_title_note escapes the note and tries the places for it in order: inside an existing title,
 * in a new title inside the head, in a new head inside the html element, and at last in front of
 * the page. A tag that is missing or has no closing `>` sends it on to the next place.
 */
#include "lookup/page_title_note.h"

#include <cctype>

namespace vokra {

namespace {

constexpr std::string_view NOTE_SEPARATOR = " — ";

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Where the tag `<name` (case aside, followed by the end of its name) opens in `html`, from
// `from`; npos when it does not.
std::size_t find_tag(std::string_view html, std::string_view name, std::size_t from = 0) {
    for (std::size_t at = html.find('<', from); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (html.size() - at <= name.size()) return std::string_view::npos;
        bool same = true;
        // Only the page's letters are lowered, so `name` must be given in lower case.
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(html[at + 1 + i]) == name[i];
        const char after = html[at + 1 + name.size()];
        // The character after the name tells tags apart: `<header>` does not pass for "head".
        if (same && (after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after)))) return at;
    }
    return std::string_view::npos;
}

// Just after the `>` that ends the tag opening at `tag`; npos when it never ends.
std::size_t after_tag(std::string_view html, std::size_t tag) {
    const std::size_t end = html.find('>', tag);
    return end == std::string_view::npos ? end : end + 1;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string inserted(std::string_view html, std::size_t at, std::string_view text) {
    return std::string(html.substr(0, at)) + std::string(text) + std::string(html.substr(at));
}

}  // namespace

std::string shown_correction_note(std::string_view form) {
    return "「" + std::string(form) + "」の保存した修正データを表示";
}

std::string with_title_note(std::string_view html, std::string_view note) {
    const std::string text = escaped(note);
    if (const std::size_t title = find_tag(html, "title"); title != std::string_view::npos) {
        const std::size_t content = after_tag(html, title);
        if (content != std::string_view::npos) {
            const std::size_t close = find_tag(html, "/title", content);
            // A title is empty when its end tag follows at once or after blanks only; then the
            // note stands alone. Otherwise the separator joins them: `<title>run</title>` with the
            // note "A" becomes `<title>A — run</title>`.
            const bool empty = close == content || html.find_first_not_of(" \t\r\n", content) == close;
            return inserted(html, content, empty ? text : text + std::string(NOTE_SEPARATOR));
        }
    }
    const std::string element = "<title>" + text + "</title>";
    if (const std::size_t head = find_tag(html, "head"); head != std::string_view::npos) {
        if (const std::size_t inside = after_tag(html, head); inside != std::string_view::npos) {
            return inserted(html, inside, element);
        }
    }
    if (const std::size_t root = find_tag(html, "html"); root != std::string_view::npos) {
        if (const std::size_t inside = after_tag(html, root); inside != std::string_view::npos) {
            return inserted(html, inside, "<head>" + element + "</head>");
        }
    }
    return element + std::string(html);
}

}  // namespace vokra

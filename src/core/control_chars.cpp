/*
 * Copies UTF-8 text one code point at a time and writes selected characters as visible escapes.
 * Both public functions share one loop and differ only in the predicate they pass to it, which
 * decides what is escaped.
 */
#include "core/control_chars.h"

#include <cstdio>

#include "core/utf8.h"

namespace vokra {

namespace {

bool is_control(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

bool is_line_breaking(char32_t cp) { return is_control(cp) || cp == 0x2028 || cp == 0x2029; }

bool is_hidden_control(char32_t cp) { return is_control(cp) && cp != '\t' && cp != '\n' && cp != '\r'; }

void append_escape(std::string& out, char32_t cp) {
    switch (cp) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    // The largest code point escaped is U+2029, which gives six characters and the terminator, so
    // 16 bytes are enough.
    char text[16];
    if (cp < 0x80) {
        std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(cp));
    } else {
        std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(cp));
    }
    out += text;
}

template <typename Escaped>
std::string escape_where(std::string_view text, Escaped is_escaped) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Moves pos past the bytes it decoded, so start to pos is the character's original
        // spelling. For "é" that is two bytes, copied together.
        const char32_t cp = next_code_point(text, pos);
        // An ill-formed byte decodes as U+FFFD and is copied as it was.
        if (is_escaped(cp)) {
            append_escape(out, cp);
        } else {
            out.append(text, start, pos - start);
        }
    }
    return out;
}

}  // namespace

std::string escape_control_characters(std::string_view text) { return escape_where(text, is_line_breaking); }

std::string escape_control_characters_but_layout(std::string_view text) { return escape_where(text, is_hidden_control); }

}  // namespace vokra

/*
 * Replaces the character references in a text by the UTF-8 of the code points they stand for.
 * decode_html_references copies everything up to the next "&", lets numeric_reference or
 * named_reference try what follows, and skips as many characters as the result reports. The output
 * is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
 */
#include "translate/html_references.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/utf8.h"

namespace vokra {

namespace {

struct NamedReference {
    std::string_view name;
    char32_t first;
    char32_t second;  // 0 when the reference stands for one code point
};

// find_named bisects this list, so the included rows must be sorted by name in byte order. A name
// that ends in ";" is stored with it.
constexpr NamedReference NAMED[] = {
#include "translate/named_references.inc"
};

// Caps the prefix search in named_reference: a name without ";" that is longer than this would not
// be found.
constexpr std::size_t LONGEST_NAME = 32;

// Numeric references to these C1 positions mean the windows-1252 characters there.
constexpr std::array<char32_t, 32> C1_REPLACEMENTS = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int digit_value(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const NamedReference* find_named(std::string_view name) {
    const auto it = std::lower_bound(std::begin(NAMED), std::end(NAMED), name,
                                     [](const NamedReference& r, std::string_view n) { return r.name < n; });
    return it != std::end(NAMED) && it->name == name ? it : nullptr;
}

struct Decoded {
    std::size_t length;  // characters consumed after the "&"
    char32_t first;
    char32_t second;
};

// The longest name of the list that `rest` starts with.
std::optional<Decoded> named_reference(std::string_view rest) {
    std::size_t run = 0;
    while (run < rest.size() && is_ascii_alnum(rest[run])) ++run;
    // The whole run with its ";" goes before shorter prefixes. "notin;" matches as a whole; for
    // "notit;" that fails, and the loop tries 5, 4, then 3 characters until "not" matches, leaving
    // "it;" as text.
    if (run < rest.size() && rest[run] == ';') {
        if (const auto* r = find_named(rest.substr(0, run + 1))) return Decoded{run + 1, r->first, r->second};
    }
    for (std::size_t len = std::min(run, LONGEST_NAME); len > 0; --len) {
        if (const auto* r = find_named(rest.substr(0, len))) return Decoded{len, r->first, r->second};
    }
    return std::nullopt;
}

char32_t numeric_replacement(char32_t value) {
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    // For "&#150;" the index is 150 - 128 = 22, which holds 0x2013, the en dash.
    if (value >= 0x80 && value <= 0x9F) return C1_REPLACEMENTS[value - 0x80];
    return value;
}

// `rest` starts after "&#": digits (after "x" or "X" for hexadecimal), then an optional ";".
std::optional<Decoded> numeric_reference(std::string_view rest) {
    const bool hex = !rest.empty() && (rest[0] == 'x' || rest[0] == 'X');
    std::size_t pos = hex ? 1 : 0;
    const std::size_t digits_start = pos;
    char32_t value = 0;
    // The cap also prevents overflow: 0x110000 * 16 + 15 still fits in 32 bits, so an overlong
    // number ends as U+FFFD instead of wrapping round to some valid character.
    for (int d; pos < rest.size() && (d = digit_value(rest[pos], hex)) >= 0; ++pos) {
        // Past the last code point the exact value no longer matters.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(d), 0x110000);
    }
    // "&#;" and "&#x;" have no digits, so they are not references and the caller keeps the
    // ampersand.
    if (pos == digits_start) return std::nullopt;
    // For "&#65;" pos ends at 3 and the length is 4, which covers "#65;".
    if (pos < rest.size() && rest[pos] == ';') ++pos;
    return Decoded{pos + 1, numeric_replacement(value), 0};  // + 1 for the "#"
}

}  // namespace

std::string decode_html_references(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t amp = text.find('&', pos);
        out.append(text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos));
        if (amp == std::string_view::npos) break;
        const std::string_view rest = text.substr(amp + 1);
        const auto decoded = !rest.empty() && rest[0] == '#' ? numeric_reference(rest.substr(1)) : named_reference(rest);
        if (!decoded) {
            out.push_back('&');
            pos = amp + 1;
            continue;
        }
        append_utf8(out, decoded->first);
        if (decoded->second) append_utf8(out, decoded->second);
        pos = amp + 1 + decoded->length;
    }
    return out;
}

}  // namespace vokra

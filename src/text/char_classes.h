#pragma once

#include <string_view>

#include "core/utf8.h"
#include "core/whitespace.h"
#include "core/word_chars.h"

namespace vokra {

// next_code_point with the one- and two-byte forms (ASCII, Cyrillic) decoded in line, since
// segmentation decodes every character of every line.
inline char32_t next_char(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[pos + 1]);
        if ((trail & 0xC0) == 0x80) {
            pos += 2;
            return (char32_t{lead} & 0x1F) << 6 | (trail & 0x3F);
        }
    }
    // A copy, so that the caller's position can stay in a register.
    std::size_t next = pos;
    const char32_t c = next_code_point(text, next);
    pos = next;
    return c;
}

// The character classes of line segmentation, over code points. Those of a Ukrainian word are
// the word rule's (core/word_chars.h).
constexpr bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

constexpr bool is_english_core_char(char32_t c) {
    if (is_ascii_letter(c) || (c >= U'0' && c <= U'9') || is_white_space(c)) return true;
    switch (c) {
        case U'\'': case 0x2019: case U'-':
        case U',': case U';': case U':': case U'.': case U'!': case U'?':
        case U'(': case U')': case U'/': case U'~': case U'&':
            return true;
        default:
            return false;
    }
}

// An English stretch ends on one of these.
constexpr bool is_english_end_char(char32_t c) {
    return is_ascii_letter(c) || c == U'.' || c == U')' || c == U'!' || c == U'?';
}

}  // namespace vokra

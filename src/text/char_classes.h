#pragma once

#include "core/whitespace.h"

namespace vokra {

// The character classes of line segmentation, over code points.

constexpr bool is_cyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

// Characters that a Cyrillic word takes in: its letters, combining marks (the stress accent),
// the three apostrophes and the hyphen.
constexpr bool is_cyrillic_word_char(char32_t c) {
    return is_cyrillic(c) || (c >= 0x0300 && c <= 0x036F) || c == U'\'' || c == 0x2019 || c == 0x02BC ||
           c == U'-';
}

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

/*
 * Reads UTF-8 one code point at a time and applies ICU's simple case mappings, which take no
 * account of neighbouring letters.
 */
#include "forms/lower_case.h"

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

std::string lower_case(std::string_view word) {
    std::string out;
    std::size_t pos = 0;
    while (pos < word.size()) append_utf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(next_code_point(word, pos)))));
    return out;
}

bool starts_upper(std::string_view word) {
    word = trim(word);
    std::size_t pos = 0;
    while (pos < word.size()) {
        const char32_t c = next_code_point(word, pos);
        // The first letter decides; digits and punctuation before it are passed over, so "«Київ"
        // counts as upper.
        if (u_isalpha(static_cast<UChar32>(c))) return u_isupper(static_cast<UChar32>(c));
    }
    return false;
}

}  // namespace vokra

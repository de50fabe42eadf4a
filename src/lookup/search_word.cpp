#include "lookup/search_word.h"

#include "core/utf8.h"
#include "core/whitespace.h"
#include "core/word_chars.h"

namespace vokra {

SearchWord search_word(std::string_view typed) {
    SearchWord word;
    std::size_t kept = 0;
    // The last kept character that is no combining mark: the letter that a mark belongs to.
    char32_t base = 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(typed, pos);
        // Only a Ukrainian word carries the dictionary's stress marks; after a Latin letter the
        // mark is part of the letter ("café"), which the result key composes.
        if (cp == STRESS_MARK && is_word_letter(base)) continue;
        if (kept == 0 && is_white_space(cp)) continue;
        if (kept == MAX_WORD_CHARS) {
            // White space alone past the limit is trimmed anyway, not cut.
            if (is_white_space(cp)) continue;
            word.cut = true;
            break;
        }
        word.text.append(typed, start, pos - start);
        ++kept;
        if (!is_word_mark(cp)) base = cp;
    }
    word.text.resize(rtrim(word.text).size());
    return word;
}

}  // namespace vokra

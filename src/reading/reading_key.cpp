/*
 * Strips U+0301 and unifies the apostrophes one code point at a time before fold_word runs, since
 * composing first could merge a mark into its letter.
 */
#include "reading/reading_key.h"

#include "core/utf8.h"
#include "history/word_fold.h"

namespace vokra {

std::string reading_key(std::string_view word) {
    std::string plain;
    plain.reserve(word.size());
    std::size_t pos = 0;
    while (pos < word.size()) {
        const char32_t c = next_code_point(word, pos);
        if (c == 0x0301) continue;
        append_utf8(plain, c == 0x2019 || c == 0x02BC ? U'\'' : c);
    }
    return fold_word(plain);
}

}  // namespace vokra

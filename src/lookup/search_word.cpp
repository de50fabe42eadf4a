#include "lookup/search_word.h"

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

namespace {

constexpr char32_t STRESS_MARK = U'\u0301';

}  // namespace

SearchWord search_word(std::string_view typed) {
    SearchWord word;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < typed.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(typed, pos);
        if (cp == STRESS_MARK) continue;
        if (kept == 0 && is_white_space(cp)) continue;
        if (kept == MAX_WORD_CHARS) {
            // White space alone past the limit is trimmed anyway, not cut.
            if (is_white_space(cp)) continue;
            word.cut = true;
            break;
        }
        word.text.append(typed, start, pos - start);
        ++kept;
    }
    word.text.resize(rtrim(word.text).size());
    return word;
}

}  // namespace vokra

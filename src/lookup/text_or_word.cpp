/*
 * Counts words in one pass over the code points, adding one at each step from white space into
 * other text. It stops at the start of the thirteenth word, leaving the rest of a long text
 * undecoded.
 */
#include "lookup/text_or_word.h"

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

bool is_text_to_read(std::string_view request) {
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t pos = 0; pos < request.size();) {
        const bool space = is_white_space(next_code_point(request, pos));
        if (!space && !in_word && ++words > MOST_WORDS_LOOKED_UP) return true;
        in_word = !space;
    }
    return false;
}

}  // namespace vokra

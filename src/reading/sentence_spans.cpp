#include "reading/sentence_spans.h"

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

namespace {

constexpr bool ends_sentence(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'…'; }

// What may stand between the end of a sentence and the white space after it.
constexpr bool closes(char32_t c) {
    return c == U'"' || c == U'\'' || c == U'»' || c == U'”' || c == U'’' || c == U')' || c == U']';
}

}  // namespace

std::vector<TextSpan> sentence_spans(std::string_view text) {
    std::vector<TextSpan> sentences;
    std::size_t begin = 0;
    bool ended = false;  // the last character that is no white space ends a sentence
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t from = pos;
        const char32_t c = next_code_point(text, pos);
        if (!is_white_space(c)) {
            ended = ends_sentence(c) || (ended && closes(c));
            continue;
        }
        int line_feeds = c == U'\n';
        while (pos < text.size()) {
            std::size_t next = pos;
            const char32_t after = next_code_point(text, next);
            if (!is_white_space(after)) break;
            line_feeds += after == U'\n';
            pos = next;
        }
        if ((ended || line_feeds >= 2) && from > begin && pos < text.size()) {
            sentences.push_back({begin, pos});
            begin = pos;
        }
        ended = false;
    }
    if (begin < text.size()) sentences.push_back({begin, text.size()});
    return sentences;
}

}  // namespace vokra

#include "reading/word_spans.h"

#include "forms/cyrillic_letter.h"
#include "text/char_classes.h"

namespace vokra {

std::vector<TextSpan> word_spans(std::string_view text) {
    std::vector<TextSpan> words;
    bool in_word = false;
    bool joined = false;  // a joiner came after the word's last letter: a letter must follow
    TextSpan word;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t from = pos;
        const char32_t c = next_char(text, pos);
        const bool word_char = is_cyrillic_word_char(c);
        if (word_char && is_cyrillic(c) && is_cyrillic_letter(c)) {
            if (!in_word) word.begin = from;
            in_word = true;
            joined = false;
            word.end = pos;
            continue;
        }
        if (in_word && !joined && word_char && !is_cyrillic(c)) {
            // A mark stays with its letter; an apostrophe or hyphen waits for the next letter.
            if (is_combining_mark(c)) {
                word.end = pos;
            } else {
                joined = true;
            }
            continue;
        }
        if (in_word) words.push_back(word);
        in_word = false;
        joined = false;
    }
    if (in_word) words.push_back(word);
    return words;
}

}  // namespace vokra

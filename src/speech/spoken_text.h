#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// One Ukrainian word (or one part of a hyphenated word) as it will be handed to espeak.
struct SpokenWord {
    std::string text;                         // UTF-8, marks removed, apostrophes spelled out as "й"
    std::u32string letters;                   // the same letters, for counting vowels
    std::vector<std::size_t> marked_vowels;   // vowels (0-based) that carry the page's stress mark
    char after = ' ';                         // what follows: ' ', '-' (same word), ',', '.', '?', '!'

    bool operator==(const SpokenWord&) const = default;
};

// Upper bounds that keep a request short whatever it is given.
inline constexpr std::size_t max_spoken_words = 400;
inline constexpr std::size_t max_word_letters = 48;

// The Ukrainian words of a text, in order, with the pauses between them. Everything else (Latin,
// Japanese, digits, other Cyrillic, anything in square brackets, markup) is left out. Never fails:
// ill-formed UTF-8 is read as U+FFFD, which belongs to no word.
std::vector<SpokenWord> spoken_words(std::string_view text);

bool is_ukrainian_vowel(char32_t c);

}  // namespace vokra

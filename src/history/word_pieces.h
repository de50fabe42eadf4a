#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// How many letters of a word the word_grams table covers: the pieces that begin among a word's
// first GRAM_LETTERS letters.
inline constexpr std::size_t GRAM_LETTERS = 10'000;

// Where the first `limit` letters of a text begin, as SQLite's substr and length count them: a
// letter is a byte below 0xC0 or one from 0xC0 up with the continuation bytes after it; the text
// ends at its first NUL. The last value is where the letter after them begins (or the end).
std::vector<std::size_t> letter_starts(std::string_view text, std::size_t limit);

// The pieces that word_grams holds for a folded word, each once: every letter and every pair of
// neighbouring letters that begins among its first GRAM_LETTERS letters, as the schema's
// triggers cut them. Reads only as much of the word as those letters take.
std::vector<std::string> word_pieces(std::string_view folded);

}  // namespace vokra

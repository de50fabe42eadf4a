#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The word as result keys compare it: trimmed of white space, lower-cased with the full Unicode
// case mapping, then in NFC, and every apostrophe between its letters written '
// (core/word_chars.h). Words that differ only in those ways fold to the same text.
std::string fold_word(std::string_view word);

// A piece of a word folded so that it matches within folded words: as fold_word, with an
// apostrophe at either end next to a letter taken to stand between letters ("м’" as "м'").
std::string fold_word_part(std::string_view part);

}  // namespace vokra

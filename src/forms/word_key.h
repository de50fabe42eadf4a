#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// Longer words are not handed to Hunspell: no Ukrainian word comes near this many characters,
// and the time its suggestions take grows with the length.
inline constexpr std::size_t MAX_ANALYSED_LENGTH = 48;

// The form of a typed word that the dictionary is asked about: white space around it and
// apostrophes at its ends (quotes) trimmed, stress marks removed and every other apostrophe
// (core/word_chars.h) written as the dictionary's own ', as in "м'ясо". Nothing for a word that
// gets no analysis: empty, not UTF-8, longer than MAX_ANALYSED_LENGTH characters, or with
// anything but Cyrillic letters, apostrophes and hyphens (Latin letters, mixed scripts, digits,
// spaces).
std::optional<std::string> word_key(std::string_view word);

}  // namespace vokra

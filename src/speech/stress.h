#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// espeak writes one word's phonemes, with a separator asked for, as groups such as
// "p|V|m|'i|l|k|a": a stress mark opens the group of its vowel.
inline constexpr char phoneme_separator = '|';

// Whether one group is a vowel that makes a syllable. espeak's "@-" is the short vowel it puts
// into "рука" or "добрий" where the spelling has none, so it is not one.
bool is_vowel_group(std::string_view group);

// The word's phonemes with the primary stress on each marked vowel of `letters` and nowhere else;
// the vowel that gains or loses the stress is written as espeak writes it stressed or not (о is
// "o" stressed and "V" unstressed, е "e" and "i", а "A" and "a"). The spelling's vowels are
// matched to the vowel groups in order; when espeak has more groups (it spells out some letter
// clusters) they are matched from the end. Nothing when the two cannot be matched.
std::optional<std::string> place_stress(std::string_view separated_phonemes, std::u32string_view letters,
                                        const std::vector<std::size_t>& marked_vowels);

// The groups without their separators, as espeak prints phonemes for people.
std::string without_separators(std::string_view separated_phonemes);

}  // namespace vokra

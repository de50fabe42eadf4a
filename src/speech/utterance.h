#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/spoken_text.h"

namespace vokra {

// What espeak is given for one request, and the phonemes that it stands for.
struct Utterance {
    std::string espeak_input;  // Ukrainian text, with [[...]] phoneme input for stress-marked words
    std::string phonemes;      // espeak's mnemonics, "'" before a primary stress, words apart by spaces

    bool empty() const { return phonemes.empty(); }
};

// espeak's phonemes for plain text, with a separator between phonemes when one is given.
using Phonemiser = std::function<std::string(std::string_view text, char separator)>;

// Words without a mark go to espeak as text, so its own rules and context apply; a word with a
// mark goes as phoneme input with the stress where the page put it.
Utterance build_utterance(const std::vector<SpokenWord>& words, const Phonemiser& phonemise);

}  // namespace vokra

/*
 * Cuts UTF-8 text at letter boundaries and builds a word's distinct letters and neighbouring pairs
 * from the offsets. The list of starts carries one closing offset, so a piece's end is read from a
 * later entry.
 */
#include "history/word_pieces.h"

#include <algorithm>

namespace vokra {

std::vector<std::size_t> letter_starts(std::string_view text, std::size_t limit) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size() && text[at] != '\0' && starts.size() < limit) {
        starts.push_back(at);
        // A stray continuation byte, being below 0xC0, counts as a letter of its own.
        if (static_cast<unsigned char>(text[at++]) < 0xC0) continue;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    starts.push_back(at);
    return starts;
}

std::vector<std::string> word_pieces(std::string_view folded) {
    // One letter more than the pieces begin at: the last pair ends with it.
    const std::vector<std::size_t> starts = letter_starts(folded, GRAM_LETTERS + 1);
    // Empty text gives the single offset 0, hence no letters and no pieces.
    const std::size_t letters = std::min(starts.size() - 1, GRAM_LETTERS);
    std::vector<std::string> pieces;
    pieces.reserve(2 * letters);
    for (std::size_t i = 0; i < letters; ++i) {
        pieces.emplace_back(folded.substr(starts[i], starts[i + 1] - starts[i]));
        // The last letter has no pair: "aba" gives a, ab, b, ba, a, and a, ab, b, ba once sorted
        // and made unique.
        if (i + 2 < starts.size()) pieces.emplace_back(folded.substr(starts[i], starts[i + 2] - starts[i]));
    }
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}

}  // namespace vokra

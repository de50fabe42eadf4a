#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "reading/reading_plan.h"

namespace vokra {

// A stretch of a planned text placed on a line of the reading view: a word run whole, or a part
// of a plain run (a long one breaks where it must).
struct PlacedPiece {
    std::size_t run = 0;  // index into ReadingPlan::runs
    TextSpan span;        // the bytes it shows
    std::size_t line = 0;
    int x = 0;
    int width = 0;
};

struct ReadingLines {
    std::vector<PlacedPiece> pieces;        // in the text's order, white space left out
    std::vector<std::size_t> first_piece;   // of each line, into `pieces`; a blank line has none of its own
    std::size_t lines = 0;

    // Past the last piece of `line`, into `pieces`.
    std::size_t end_of_line(std::size_t line) const {
        return line + 1 < first_piece.size() ? first_piece[line + 1] : pieces.size();
    }
    // The first piece of a run (a long one may have several); null when it has none.
    const PlacedPiece* first_of_run(std::size_t run) const;
};

// How wide things are drawn: a stretch of the text, and the least width a word's gloss asks of it.
struct ReadingMeasures {
    std::function<int(std::string_view text)> text;
    std::function<int(std::size_t word)> gloss;  // by index into ReadingPlan::words; 0 for none
};

// Lines of at most `width`: a line breaks at white space, or at a line feed, which always ends
// one; what no white space parts stays on one line (a word and its comma) unless it alone is
// wider than a line, when it breaks between its pieces and, within a piece, between characters.
ReadingLines lay_out_reading(const ReadingPlan& plan, const ReadingMeasures& measures, int width);

}  // namespace vokra

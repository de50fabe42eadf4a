/*
 * Breaks a planned text into lines of positioned pieces for a given width. The run walk at the end
 * feeds the placer words, stretches of plain text, spaces and line feeds in text order. The placer
 * gathers whatever no space parts into a group and decides on a line only once the group is
 * closed. Measuring is left to the caller's functions, so nothing here depends on fonts.
 */
#include "app/view/reading_layout.h"

#include <algorithm>
#include <string>

#include "core/utf8.h"

namespace vokra {

namespace {

bool is_break_space(char c) { return c == ' ' || c == '\t'; }

// Places the pieces line after line.
class Placer {
public:
    Placer(const ReadingPlan& plan, const ReadingMeasures& measures, int width)
        : text_(plan.text), measures_(measures), width_(std::max(width, 1)) {
        lines_.first_piece.push_back(0);
        lines_.lines = 1;
    }

    // A stretch that white space parts from the next: placed whole on one line when it fits one.
    void add_to_group(std::size_t run, TextSpan span, int width) { group_.push_back({run, span, 0, 0, width}); }
    void add_space(TextSpan span) {
        end_group();
        // Spaces at a line's start are not drawn.
        if (x_ > 0) space_ += measures_.text(text_.substr(span.begin, span.end - span.begin));
    }
    // The pending group must go onto the line it belongs to before that line is closed.
    void end_line() {
        end_group();
        new_line();
    }
    ReadingLines finish() {
        end_group();
        return std::move(lines_);
    }

private:
    void end_group() {
        if (group_.empty()) return;
        int total = 0;
        for (const PlacedPiece& piece : group_) total += piece.width;
        // With a width of 100, x_ at 60, a space of 5 and a group of 40, the sum is 105, so the
        // group starts a new line and new_line() drops the space.
        if (x_ > 0 && x_ + space_ + total > width_) new_line();
        if (x_ > 0) x_ += space_;
        space_ = 0;
        for (const PlacedPiece& piece : group_) place(piece);
        group_.clear();
    }
    void place(const PlacedPiece& piece) {
        // Only a group wider than a whole line gets here with a piece that does not fit, since
        // end_group() has made room for the others.
        if (x_ > 0 && x_ + piece.width > width_) new_line();
        if (piece.width > width_) return place_in_parts(piece);
        put(piece);
    }
    void put(PlacedPiece piece) {
        piece.line = lines_.lines - 1;
        piece.x = x_;
        x_ += piece.width;
        lines_.pieces.push_back(piece);
    }
    // A piece wider than a line, cut between characters; a character wider than a line has one
    // of its own.
    void place_in_parts(const PlacedPiece& piece) {
        std::size_t begin = piece.span.begin;
        int part_width = 0;
        for (std::size_t pos = begin; pos < piece.span.end;) {
            const std::size_t at = pos;
            next_code_point(text_, pos);
            const int advance = measures_.text(text_.substr(at, pos - at));
            // The test for part_width > 0 gives each part at least one character. With a width of
            // 100 and four characters of 30, the parts are 90 and 30 wide.
            if (part_width > 0 && part_width + advance > width_) {
                put({piece.run, {begin, at}, 0, 0, part_width});
                new_line();
                begin = at;
                part_width = 0;
            }
            part_width += advance;
        }
        if (begin < piece.span.end) put({piece.run, {begin, piece.span.end}, 0, 0, part_width});
    }
    void new_line() {
        // Records the index the next piece will get, so it must run before that piece is put. A
        // blank line gets the same index as the line after it, which makes its range empty.
        lines_.first_piece.push_back(lines_.pieces.size());
        ++lines_.lines;
        x_ = 0;
        space_ = 0;
    }

    std::string_view text_;
    const ReadingMeasures& measures_;
    int width_;
    ReadingLines lines_;
    std::vector<PlacedPiece> group_;
    int x_ = 0;
    int space_ = 0;  // the white space before the next group on this line
};

}  // namespace

const PlacedPiece* ReadingLines::first_of_run(std::size_t run) const {
    // The binary search relies on pieces being in run order, which holds because runs are laid out
    // in order. Of a run cut into parts it finds the first.
    const auto found = std::lower_bound(pieces.begin(), pieces.end(), run,
                                        [](const PlacedPiece& piece, std::size_t r) { return piece.run < r; });
    return found == pieces.end() || found->run != run ? nullptr : &*found;
}

ReadingLines lay_out_reading(const ReadingPlan& plan, const ReadingMeasures& measures, int width) {
    Placer placer(plan, measures, width);
    const std::string_view text = plan.text;
    for (std::size_t r = 0; r < plan.runs.size(); ++r) {
        const ReadingRun& run = plan.runs[r];
        if (run.is_word) {
            const int word_width = measures.text(text.substr(run.span.begin, run.span.end - run.span.begin));
            // A word of 30 under a gloss of 48 takes 48. The group stays open, so a comma that
            // starts the next run joins the word.
            placer.add_to_group(r, run.span, std::max(word_width, measures.gloss(run.word)));
            continue;
        }
        for (std::size_t pos = run.span.begin; pos < run.span.end;) {
            std::size_t end = pos + 1;
            if (text[pos] == '\n') {
                placer.end_line();
            } else if (is_break_space(text[pos])) {
                while (end < run.span.end && is_break_space(text[end])) ++end;
                placer.add_space({pos, end});
            } else {
                while (end < run.span.end && text[end] != '\n' && !is_break_space(text[end])) ++end;
                placer.add_to_group(r, {pos, end}, measures.text(text.substr(pos, end - pos)));
            }
            pos = end;
        }
    }
    return placer.finish();
}

}  // namespace vokra

#include "text/english.h"

#include <algorithm>

#include "core/utf8.h"
#include "core/whitespace.h"
#include "text/abbrev.h"
#include "text/char_classes.h"

namespace vokra {

namespace {

constexpr bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where the white space that ends text[begin, end) starts. `text` is well-formed UTF-8 there,
// since it holds English core characters only.
std::size_t white_run_start(std::string_view text, std::size_t begin, std::size_t end) {
    while (end > begin) {
        std::size_t lead = end - 1;
        while (lead > begin && is_continuation(text[lead])) --lead;
        std::size_t pos = lead;
        if (!is_white_space(next_char(text, pos))) break;
        end = lead;
    }
    return end;
}

std::size_t white_run_end(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_white_space(next_char(text, next))) break;
        pos = next;
    }
    return pos;
}

void emit(std::vector<Segment>& out, bool is_english, std::string_view text) {
    out.push_back(Segment{is_english, std::string(text)});
}

void emit(std::vector<SegmentView>& out, bool is_english, std::string_view text) {
    out.push_back(SegmentView{is_english, text});
}

// Front labels, the middle words, back labels; words are separated by U+0020 only.
template <typename Out>
void emit_piece(std::string_view piece, Out& out) {
    if (piece.empty()) return;
    std::string_view middle = piece;
    for (auto space = middle.find(' '); space != std::string_view::npos; space = middle.find(' ')) {
        const auto word = middle.substr(0, space);
        if (!_is_label(word)) break;
        emit(out, true, word);
        emit(out, false, " ");
        middle.remove_prefix(space + 1);
    }
    for (auto space = middle.rfind(' '); space != std::string_view::npos; space = middle.rfind(' ')) {
        if (!_is_label(middle.substr(space + 1))) break;
        middle = middle.substr(0, space);
    }
    emit(out, true, middle);
    // What follows the middle is " label" repeated, in the order of the piece.
    std::string_view back = piece.substr(static_cast<std::size_t>(middle.data() + middle.size() - piece.data()));
    while (!back.empty()) {
        back.remove_prefix(1);
        const auto word = back.substr(0, back.find(' '));
        emit(out, false, " ");
        emit(out, true, word);
        back.remove_prefix(word.size());
    }
}

// The untrimmed core that starts with the ASCII letter at `start`: the longest run of core
// characters, cut back to its last end character. Returns its end.
std::size_t untrimmed_core_end(std::string_view chunk, std::size_t start) {
    std::size_t end = start + 1;
    for (std::size_t pos = start + 1; pos < chunk.size();) {
        const char32_t c = next_char(chunk, pos);
        if (!is_english_core_char(c)) break;
        if (is_english_end_char(c)) end = pos;
    }
    return end;
}

// Drops final ")" that have no "(" in the core, with the white space before each.
std::string_view trim_unbalanced(std::string_view core) {
    const auto opens = std::count(core.begin(), core.end(), '(');
    auto closes = std::count(core.begin(), core.end(), ')');
    while (core.ends_with(')') && closes > opens) {
        --closes;
        core = core.substr(0, white_run_start(core, 0, core.size() - 1));
    }
    return core;
}

constexpr bool is_ascii_letter_byte(char byte) { return is_ascii_letter(static_cast<unsigned char>(byte)); }

}  // namespace

bool _is_label(std::string_view tok) {
    const auto base = without_final_dots(tok);
    if (!find_abbrev(base)) return false;
    return tok.ends_with('.') || std::find(PEEL.begin(), PEEL.end(), base) != PEEL.end();
}

namespace {

// The steps below over either kind of segment.
template <typename Out>
void refine_english(std::string_view core, Out& out) {
    std::size_t piece_start = 0;
    for (auto semi = core.find(';'); semi != std::string_view::npos; semi = core.find(';', piece_start)) {
        const auto sep_start = white_run_start(core, piece_start, semi);
        const auto sep_end = white_run_end(core, semi + 1);
        emit_piece(core.substr(piece_start, sep_start - piece_start), out);
        emit(out, false, core.substr(sep_start, sep_end - sep_start));
        piece_start = sep_end;
    }
    emit_piece(core.substr(piece_start), out);
}

template <typename Out>
void split_latin(std::string_view chunk, Out& out) {
    std::size_t gap_start = 0;
    while (true) {
        // A byte below 0x80 is always a whole character in UTF-8, so letters can be found by byte.
        const auto letter = std::find_if(chunk.begin() + gap_start, chunk.end(), is_ascii_letter_byte);
        if (letter == chunk.end()) break;
        const auto start = static_cast<std::size_t>(letter - chunk.begin());
        const auto core = trim_unbalanced(chunk.substr(start, untrimmed_core_end(chunk, start) - start));
        if (start > gap_start) emit(out, false, chunk.substr(gap_start, start - gap_start));
        refine_english(core, out);
        gap_start = start + core.size();
    }
    if (gap_start < chunk.size()) emit(out, false, chunk.substr(gap_start));
}

}  // namespace

void _refine_english(std::string_view core, std::vector<Segment>& out) { refine_english(core, out); }
void _refine_english(std::string_view core, std::vector<SegmentView>& out) { refine_english(core, out); }
void _split_latin(std::string_view chunk, std::vector<Segment>& out) { split_latin(chunk, out); }
void _split_latin(std::string_view chunk, std::vector<SegmentView>& out) { split_latin(chunk, out); }

}  // namespace vokra

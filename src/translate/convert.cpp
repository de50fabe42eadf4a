/*
 * Turns page lines into result rows in two passes. The first cuts the lines into segments, puts
 * the non-English ones in place and leaves an empty piece for each English one, noting its
 * position and the index of its distinct text. The translator then gets the distinct texts, and
 * the second pass fills the gaps from its answer. Both entry points share these passes; they
 * differ in the translator method they call and in whether there may be no result.
 */
#include "translate/convert.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/segments.h"
#include "translate/translator.h"

namespace vokra {

namespace {

// An English piece of a row, waiting for the shown text of its distinct English text.
struct PendingPiece {
    std::uint32_t row;
    std::uint32_t piece;
    std::uint32_t text;  // index into the distinct texts
};

// A text that has no answer stands for itself. With `keep_english`, "cat" answered by "猫" gives
// "猫［cat］", and without an answer "cat［cat］".
std::string shown_text(const std::string& english, const std::unordered_map<std::string, std::string>& answer,
                       bool keep_english) {
    const auto it = answer.find(english);
    const std::string& japanese = it == answer.end() ? english : it->second;
    return keep_english ? japanese + "［" + english + "］" : japanese;
}

// The rows with their other pieces in place, and each distinct English text once, waiting for
// its shown text.
struct UnfilledRows {
    std::vector<ResultRow> rows;
    std::vector<std::string> english;  // distinct, in order of first appearance
    std::vector<PendingPiece> pending;
};

UnfilledRows unfilled_rows(const std::vector<PageLine>& lines) {
    UnfilledRows out;
    out.rows.reserve(lines.size());
    // The keys borrow the text of `lines`, which must stay unchanged while the map lives;
    // `english` holds its own copies, so the result does not depend on `lines`.
    std::unordered_map<std::string_view, std::uint32_t> index_of;  // views into `lines`
    std::vector<SegmentView> segments;
    for (const PageLine& line : lines) {
        segments.clear();
        split_segment_views(line.text, segments);
        ResultRow& row = out.rows.emplace_back(ResultRow{line.kind, {}});
        row.pieces.reserve(segments.size());
        for (const SegmentView& segment : segments) {
            if (segment.is_english) {
                // The index offered is the size before the append below, so it fits only because a
                // text is appended exactly when it is new: "cat", "dog", "cat" give 0, 1, 0 and
                // two distinct texts.
                const auto [it, added] =
                    index_of.try_emplace(segment.text, static_cast<std::uint32_t>(out.english.size()));
                if (added) out.english.emplace_back(segment.text);
                // Recorded before the empty piece is pushed, while the size of `pieces` is still
                // the index that piece will get.
                out.pending.push_back({static_cast<std::uint32_t>(out.rows.size() - 1),
                                       static_cast<std::uint32_t>(row.pieces.size()), it->second});
                row.pieces.push_back(RowPiece{true, {}});
            } else {
                row.pieces.push_back(RowPiece{false, std::string(segment.text)});
            }
        }
    }
    return out;
}

std::vector<ResultRow> filled(UnfilledRows unfilled, const std::unordered_map<std::string, std::string>& answer,
                              bool keep_english) {
    // Each distinct English text's shown text is made once for the whole page.
    std::vector<std::string> shown;
    shown.reserve(unfilled.english.size());
    for (const std::string& text : unfilled.english) shown.push_back(shown_text(text, answer, keep_english));
    // Copied, not moved, since several pieces may share one shown text.
    for (const PendingPiece& p : unfilled.pending) unfilled.rows[p.row].pieces[p.piece].text = shown[p.text];
    return std::move(unfilled.rows);
}

}  // namespace

std::vector<ResultRow> convert(const std::vector<PageLine>& lines, Translator& translator, bool keep_english) {
    UnfilledRows unfilled = unfilled_rows(lines);
    std::unordered_map<std::string, std::string> answer;
    // Without English there is no call to the translator, so its status from an earlier page has
    // to be cleared here.
    if (unfilled.english.empty()) {
        translator.reset_status();
    } else {
        answer = translator.translate_many(unfilled.english);
    }
    return filled(std::move(unfilled), answer, keep_english);
}

std::optional<std::vector<ResultRow>> convert_known(const std::vector<PageLine>& lines, Translator& translator,
                                                    bool keep_english) {
    UnfilledRows unfilled = unfilled_rows(lines);
    std::optional<std::unordered_map<std::string, std::string>> answer;
    // A page without English counts as fully known: an empty map, unlike nullopt, lets the rows
    // through.
    if (unfilled.english.empty()) {
        answer.emplace();
    } else {
        answer = translator.translate_known(unfilled.english);
    }
    if (!answer) return std::nullopt;
    return filled(std::move(unfilled), *answer, keep_english);
}

}  // namespace vokra

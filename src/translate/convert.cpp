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

std::string shown_text(const std::string& english, const std::unordered_map<std::string, std::string>& answer,
                       bool keep_english) {
    const auto it = answer.find(english);
    const std::string& japanese = it == answer.end() ? english : it->second;
    return keep_english ? japanese + "［" + english + "］" : japanese;
}

}  // namespace

std::vector<ResultRow> convert(const std::vector<PageLine>& lines, Translator& translator, bool keep_english) {
    // The rows are built in one pass with their other pieces in place; each distinct English text
    // is translated, and its shown text made, once for the whole page.
    std::vector<ResultRow> rows;
    rows.reserve(lines.size());
    std::vector<std::string> english;  // distinct, in order of first appearance
    std::unordered_map<std::string_view, std::uint32_t> index_of;  // views into `lines`
    std::vector<PendingPiece> pending;
    std::vector<SegmentView> segments;
    for (const PageLine& line : lines) {
        segments.clear();
        split_segment_views(line.text, segments);
        ResultRow& row = rows.emplace_back(ResultRow{line.kind, {}});
        row.pieces.reserve(segments.size());
        for (const SegmentView& segment : segments) {
            if (segment.is_english) {
                const auto [it, added] = index_of.try_emplace(segment.text, static_cast<std::uint32_t>(english.size()));
                if (added) english.emplace_back(segment.text);
                pending.push_back({static_cast<std::uint32_t>(rows.size() - 1),
                                   static_cast<std::uint32_t>(row.pieces.size()), it->second});
                row.pieces.push_back(RowPiece{true, {}});
            } else {
                row.pieces.push_back(RowPiece{false, std::string(segment.text)});
            }
        }
    }

    std::unordered_map<std::string, std::string> answer;
    if (english.empty()) {
        translator.reset_status();
    } else {
        answer = translator.translate_many(english);
    }

    std::vector<std::string> shown;
    shown.reserve(english.size());
    for (const std::string& text : english) shown.push_back(shown_text(text, answer, keep_english));
    for (const PendingPiece& p : pending) rows[p.row].pieces[p.piece].text = shown[p.text];
    return rows;
}

}  // namespace vokra

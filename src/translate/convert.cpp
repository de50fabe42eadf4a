#include "translate/convert.h"

#include <string>
#include <unordered_map>

#include "text/segments.h"
#include "translate/translator.h"

namespace vokra {

namespace {

std::string shown_text(const std::string& english, const std::unordered_map<std::string, std::string>& answer,
                       bool keep_english) {
    const auto it = answer.find(english);
    const std::string& japanese = it == answer.end() ? english : it->second;
    return keep_english ? japanese + "［" + english + "］" : japanese;
}

}  // namespace

std::vector<ResultRow> convert(const std::vector<PageLine>& lines, Translator& translator, bool keep_english) {
    std::vector<std::vector<Segment>> segmented;
    segmented.reserve(lines.size());
    std::vector<std::string> english;
    for (const PageLine& line : lines) {
        segmented.push_back(split_segments(line.text));
        for (const Segment& segment : segmented.back()) {
            if (segment.is_english) english.push_back(segment.text);
        }
    }

    std::unordered_map<std::string, std::string> answer;
    if (english.empty()) {
        translator.reset_status();
    } else {
        answer = translator.translate_many(english);
    }

    std::vector<ResultRow> rows;
    rows.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ResultRow row{lines[i].kind, {}};
        row.pieces.reserve(segmented[i].size());
        for (const Segment& segment : segmented[i]) {
            row.pieces.push_back(segment.is_english ? RowPiece{true, shown_text(segment.text, answer, keep_english)}
                                                    : RowPiece{false, segment.text});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vokra

#pragma once

#include <string>
#include <vector>

namespace vokra {

// One line of a result page: "head" or "text", non-empty and trimmed.
struct PageLine {
    std::string kind;
    std::string text;
    bool operator==(const PageLine&) const = default;
};

// One piece of a line; the segments of a line joined in order give back the line.
struct Segment {
    bool is_english = false;
    std::string text;
    bool operator==(const Segment&) const = default;
};

// One piece of a displayed row; `is_ja` marks a Japanese translation of an English segment.
struct RowPiece {
    bool is_ja = false;
    std::string text;
    bool operator==(const RowPiece&) const = default;
};

// "head" rows are headings; every other kind ("text", "body") is body text.
struct ResultRow {
    std::string kind;
    std::vector<RowPiece> pieces;
    bool operator==(const ResultRow&) const = default;
};

}  // namespace vokra

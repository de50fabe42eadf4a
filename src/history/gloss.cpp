#include "history/gloss.h"

#include <algorithm>
#include <string_view>

#include "core/utf8.h"
#include "core/whitespace.h"
#include "text/abbrev.h"

namespace vokra {

namespace {

// The labels are translated from the table, never by an engine, so their Japanese is known.
bool is_label(std::string_view text) {
    return std::any_of(ABBREV.begin(), ABBREV.end(), [&](const Abbreviation& a) { return a.ja == text; });
}

constexpr bool separates_meanings(char32_t c) {
    return c == U'、' || c == U',' || c == U'，' || c == U';' || c == U'；';
}

// The text up to its first separator of meanings, trimmed and cut to GLOSS_CHARACTERS characters.
std::string first_meaning(std::string_view text) {
    std::size_t pos = 0;
    std::size_t kept = 0;
    std::size_t characters = 0;
    while (pos < text.size() && characters < GLOSS_CHARACTERS) {
        if (separates_meanings(next_code_point(text, pos))) break;
        kept = pos;
        ++characters;
    }
    return std::string(trim(text.substr(0, kept)));
}

}  // namespace

std::string gloss_of(const std::vector<ResultRow>& rows) {
    for (const ResultRow& row : rows) {
        if (row.kind == "head") continue;
        for (const RowPiece& piece : row.pieces) {
            if (!piece.is_ja) continue;
            const std::string_view text = trim(piece.text);
            if (text.empty() || is_label(text)) continue;
            std::string gloss = first_meaning(text);
            if (!gloss.empty()) return gloss;
        }
    }
    return {};
}

}  // namespace vokra

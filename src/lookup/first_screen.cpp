#include "lookup/first_screen.h"

#include <algorithm>

#include "text/lines.h"
#include "translate/convert.h"

namespace vokra {

namespace {

// Enough of a page for a first screen, which takes about a millisecond to read; a page whose
// markup says more per row is read further, twice as far each time.
constexpr std::size_t BEGINNING_BYTES = 16 * 1024;
// A large screen's rows at the smallest text size.
constexpr std::size_t SCREEN_ROWS = FIRST_SCREEN_ROWS / 2;

// The lines of the page's first `bytes`, cut before a tag (never inside one or inside a
// character), without the last, which may have gone on after the cut.
std::vector<PageLine> beginning_lines(std::string_view html, std::size_t bytes) {
    const std::size_t cut = html.rfind('<', bytes);
    if (cut == std::string_view::npos || cut == 0) return {};
    std::vector<PageLine> lines = extract_lines(html.substr(0, cut));
    if (!lines.empty()) lines.pop_back();
    return lines;
}

}  // namespace

std::optional<std::vector<ResultRow>> first_screen_rows(std::string_view html, Translator& translator,
                                                        bool keep_english) {
    // A page up to three times the beginning is read whole about as soon.
    std::vector<PageLine> lines;
    for (std::size_t bytes = BEGINNING_BYTES; 3 * bytes <= html.size() && lines.size() < SCREEN_ROWS; bytes *= 2) {
        lines = beginning_lines(html, bytes);
    }
    if (lines.empty()) return std::nullopt;
    if (lines.size() > FIRST_SCREEN_ROWS) lines.resize(FIRST_SCREEN_ROWS);
    return convert_known(lines, translator, keep_english);
}

bool begins_with(const std::vector<ResultRow>& rows, const std::vector<ResultRow>& first) {
    return rows.size() >= first.size() && std::equal(first.begin(), first.end(), rows.begin());
}

}  // namespace vokra

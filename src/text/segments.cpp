#include "text/segments.h"

#include "core/utf8.h"
#include "core/whitespace.h"
#include "text/abbrev.h"
#include "text/char_classes.h"
#include "text/english.h"

namespace vokra {

std::vector<Segment> split_segments(std::string_view line) {
    std::vector<Segment> out;
    out.reserve(8);
    std::size_t chunk_start = 0;  // where the text after the last Cyrillic word begins
    std::size_t run_start = 0;
    bool in_run = false;
    bool run_has_cyrillic = false;
    // A run of Cyrillic word characters is a word if it holds a Cyrillic character.
    const auto end_run = [&](std::size_t run_end) {
        in_run = false;
        if (!run_has_cyrillic) return;
        if (run_start > chunk_start) _split_latin(line.substr(chunk_start, run_start - chunk_start), out);
        out.push_back(Segment{false, std::string(line.substr(run_start, run_end - run_start))});
        chunk_start = run_end;
    };
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t at = pos;
        const char32_t c = next_char(line, pos);
        if (!is_cyrillic_word_char(c)) {
            if (in_run) end_run(at);
            continue;
        }
        if (!in_run) {
            in_run = true;
            run_has_cyrillic = false;
            run_start = at;
        }
        run_has_cyrillic = run_has_cyrillic || is_cyrillic(c);
    }
    if (in_run) end_run(line.size());
    if (chunk_start < line.size()) _split_latin(line.substr(chunk_start), out);
    return out;
}

std::optional<std::string> abbrev_ja(std::string_view text) {
    const auto ja = find_abbrev(without_final_dots(trim(text)));
    if (!ja) return std::nullopt;
    return std::string(*ja);
}

}  // namespace vokra

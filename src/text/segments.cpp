#include "text/segments.h"

#include "core/utf8.h"
#include "core/whitespace.h"
#include "text/abbrev.h"
#include "text/char_classes.h"
#include "text/english.h"

namespace vokra {

namespace {

struct Run {
    std::size_t end;
    bool has_cyrillic;
};

// The maximal run of Cyrillic word characters that starts at `pos`.
Run cyrillic_run(std::string_view line, std::size_t pos) {
    Run run{pos, false};
    while (run.end < line.size()) {
        std::size_t next = run.end;
        const char32_t c = next_code_point(line, next);
        if (!is_cyrillic_word_char(c)) break;
        run.has_cyrillic = run.has_cyrillic || is_cyrillic(c);
        run.end = next;
    }
    return run;
}

}  // namespace

std::vector<Segment> split_segments(std::string_view line) {
    std::vector<Segment> out;
    std::size_t chunk_start = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        std::size_t next = pos;
        if (!is_cyrillic_word_char(next_code_point(line, next))) {
            pos = next;
            continue;
        }
        const Run run = cyrillic_run(line, pos);
        if (run.has_cyrillic) {
            if (pos > chunk_start) _split_latin(line.substr(chunk_start, pos - chunk_start), out);
            out.push_back(Segment{false, std::string(line.substr(pos, run.end - pos))});
            chunk_start = run.end;
        }
        pos = run.end;
    }
    if (chunk_start < line.size()) _split_latin(line.substr(chunk_start), out);
    return out;
}

std::optional<std::string> abbrev_ja(std::string_view text) {
    const auto ja = find_abbrev(without_final_dots(trim(text)));
    if (!ja) return std::nullopt;
    return std::string(*ja);
}

}  // namespace vokra

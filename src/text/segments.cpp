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

// The rest of a run of Cyrillic word characters whose first character, `first`, ends at `pos`.
Run cyrillic_run(std::string_view line, std::size_t pos, char32_t first) {
    Run run{pos, is_word_letter(first)};
    while (run.end < line.size()) {
        std::size_t next = run.end;
        const char32_t c = next_char(line, next);
        if (!is_word_char(c)) break;
        run.has_cyrillic = run.has_cyrillic || is_word_letter(c);
        run.end = next;
    }
    return run;
}

}  // namespace

void split_segment_views(std::string_view line, std::vector<SegmentView>& out) {
    std::size_t chunk_start = 0;  // where the text after the last Cyrillic word begins
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        const char32_t c = next_char(line, pos);
        if (!is_word_char(c)) continue;
        const Run run = cyrillic_run(line, pos, c);
        // A run of Cyrillic word characters is a word if it holds a Cyrillic letter.
        if (run.has_cyrillic) {
            if (start > chunk_start) _split_latin(line.substr(chunk_start, start - chunk_start), out);
            out.push_back(SegmentView{false, line.substr(start, run.end - start)});
            chunk_start = run.end;
        }
        pos = run.end;
    }
    if (chunk_start < line.size()) _split_latin(line.substr(chunk_start), out);
}

std::vector<Segment> split_segments(std::string_view line) {
    std::vector<SegmentView> views;
    views.reserve(line.size() / 6 + 2);  // dictionary lines give about one segment per six bytes
    split_segment_views(line, views);
    std::vector<Segment> out;
    out.reserve(views.size());
    for (const SegmentView& view : views) out.push_back(Segment{view.is_english, std::string(view.text)});
    return out;
}

std::optional<std::string> abbrev_ja(std::string_view text) {
    const auto ja = find_abbrev(without_final_dots(trim(text)));
    if (!ja) return std::nullopt;
    return std::string(*ja);
}

}  // namespace vokra

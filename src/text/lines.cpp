#include "text/lines.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>

#include "core/whitespace.h"
#include "html/dom.h"
#include "text/line_tables.h"
#include "text/page_content.h"

namespace vokra {

namespace {

enum class Role { Other, Break, Heading, Cell, Block };

// By length first: asked twice for every element of the page.
constexpr Role element_role(std::string_view name) {
    switch (name.size()) {
        case 1: return name[0] == 'p' ? Role::Block : Role::Other;
        case 2:
            if (name == "br") return Role::Break;
            if (name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return Role::Heading;
            if (name == "td" || name == "th") return Role::Cell;
            return contains(BLOCK, name) ? Role::Block : Role::Other;
        case 3: case 5: case 7: case 10: return contains(BLOCK, name) ? Role::Block : Role::Other;
        default: return Role::Other;
    }
}

static_assert([] {
    for (std::string_view name : BLOCK) {
        if (name.size() != 1 && name.size() != 2 && name.size() != 3 && name.size() != 5 && name.size() != 7 &&
            name.size() != 10) {
            return false;
        }
        if (element_role(name) == Role::Other) return false;
    }
    return true;
}(), "element_role looks at every length of a BLOCK name");

Role role_of(NodeType type, std::string_view name) {
    return type == NodeType::Element ? element_role(name) : Role::Other;
}

bool is_ascii_white_space(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && is_white_space(static_cast<unsigned char>(c));
    });
}

// Collects the text of a subtree into lines; one per call of extract_lines.
class LineBuilder final : public NodeVisitor {
public:
    void flush(std::string_view kind = "text") {
        // Most flushes find only the white space between blocks, which leaves no line.
        if (is_ascii_white_space(buf_)) {
            buf_.clear();
            return;
        }
        collapse_spaces();
        buf_.clear();
        const auto text = trim(line_);
        if (!text.empty()) lines_.push_back(PageLine{std::string(kind), std::string(text)});
    }

    std::deque<PageLine> take_lines() { return std::move(lines_); }

    WalkNext enter(Node&, NodeType type, std::string_view name_or_text) override {
        if (type == NodeType::Text) {
            buf_ += name_or_text;
            return WalkNext::SkipChildren;
        }
        switch (role_of(type, name_or_text)) {
            case Role::Break: flush(); return WalkNext::SkipChildren;
            case Role::Heading:
            case Role::Block: flush(); return WalkNext::Children;
            case Role::Cell:
            case Role::Other: return type == NodeType::Element ? WalkNext::Children : WalkNext::SkipChildren;
        }
        return WalkNext::SkipChildren;
    }

    void leave(Node&, NodeType type, std::string_view name) override {
        switch (role_of(type, name)) {
            case Role::Heading: flush("head"); break;
            case Role::Cell: buf_ += "  "; break;
            case Role::Block: flush(); break;
            case Role::Break:
            case Role::Other: break;
        }
    }

private:
    // Each run of spaces, tabs and no-break spaces becomes one space; line feeds stay.
    // U+00A0 is C2 A0; C2 never occurs inside another character, so bytes suffice.
    void collapse_spaces() {
        line_.clear();
        const char* p = buf_.data();
        const char* const end = p + buf_.size();
        bool in_run = false;
        while (p < end) {
            const char* plain = p;
            while (plain < end && *plain != ' ' && *plain != '\t' && *plain != '\xC2') ++plain;
            if (plain > p) {
                line_.append(p, plain);
                in_run = false;
                p = plain;
                continue;
            }
            const bool nbsp = *p == '\xC2' && p + 1 < end && p[1] == '\xA0';
            if (*p == '\xC2' && !nbsp) {
                line_ += *p++;
                in_run = false;
                continue;
            }
            if (!in_run) line_ += ' ';
            in_run = true;
            p += nbsp ? 2 : 1;
        }
    }

    std::string buf_;   // the fragments of the line being built, joined as they come
    std::string line_;  // scratch for the collapsed line
    std::deque<PageLine> lines_;  // grows without copying itself, unlike a vector
};

bool starts_with_noise_head(std::string_view text) {
    for (std::string_view phrase : NOISE_HEAD) {
        if (text.starts_with(phrase)) return true;
    }
    return false;
}

// Drops notice sections (a noise heading up to the next heading) and lines that begin with "©".
// The kept lines move to the front, then into a vector of their exact size.
std::vector<PageLine> without_notices(std::deque<PageLine> lines) {
    auto kept = lines.begin();
    bool skip = false;
    for (PageLine& line : lines) {
        if (line.kind == "head") {
            skip = starts_with_noise_head(line.text);
            if (skip) continue;
        }
        if (skip || line.text.starts_with("\u00A9")) continue;
        if (&*kept != &line) *kept = std::move(line);
        ++kept;
    }
    return {std::make_move_iterator(lines.begin()), std::make_move_iterator(kept)};
}

}  // namespace

std::vector<PageLine> extract_lines(std::string_view html) {
    LineBuilder builder;
    {
        // The tree goes as soon as its text is taken, before the lines are filtered.
        Document document(html);
        walk(content_of(document.root()), builder);
    }
    builder.flush();
    return without_notices(builder.take_lines());
}

}  // namespace vokra

#include "text/page_content.h"

#include <algorithm>
#include <array>
#include <string>

#include <unicode/unistr.h>

#include "core/utf8.h"
#include "core/whitespace.h"
#include "text/line_tables.h"

namespace vokra {

namespace {

// Calls `token` for each class token of a class attribute's value, split at white space, until
// one returns true.
template <typename Fn>
bool any_class_token(std::string_view value, Fn token) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < value.size();) {
        const std::size_t at = pos;
        const auto byte = static_cast<unsigned char>(value[pos]);
        const bool space = byte < 0x80 ? is_white_space(value[pos++]) : is_white_space(next_code_point(value, pos));
        if (!space) continue;
        if (at > start && token(value.substr(start, at - start))) return true;
        start = pos;
    }
    return start < value.size() && token(value.substr(start));
}

// `token` is ASCII or already case-folded; the table is lower case.
bool matches_noise(std::string_view token, const NoiseToken& noise) {
    const auto n = noise.token.size();
    if (noise.prefix ? token.size() < n : token.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (ascii_lower(token[i]) != noise.token[i]) return false;
    }
    return true;
}

bool is_noise_token(std::string_view token) {
    std::string folded;
    const bool ascii = std::all_of(token.begin(), token.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // Full case folding, so that the Kelvin sign or a long s count as their ASCII letters.
        icu::UnicodeString::fromUTF8(icu::StringPiece(token.data(), static_cast<int32_t>(token.size())))
            .foldCase()
            .toUTF8String(folded);
        token = folded;
    }
    for (const NoiseToken& noise : NOISE_TOKENS) {
        if (matches_noise(token, noise)) return true;
    }
    return false;
}

// The first kept element that matches each root selector, filled in while the page is walked.
class RootCandidates {
public:
    // Looks at a kept element, whose id and class are already read.
    void offer(Node& element, std::string_view name, const IdAndClass& keys) {
        if (missing_ == 0) return;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (!found_[i] && matches(name, keys, ROOT_SELECTORS[i])) {
                found_[i] = &element;
                --missing_;
            }
        }
    }

    const std::array<Node*, ROOT_SELECTORS.size()>& found() const { return found_; }

private:
    static bool matches(std::string_view name, const IdAndClass& keys, std::string_view selector) {
        if (selector.starts_with('#')) return keys.id == selector.substr(1);
        if (selector.starts_with('.')) {
            return any_class_token(keys.class_list, [&](std::string_view token) { return token == selector.substr(1); });
        }
        return name == selector;
    }

    std::array<Node*, ROOT_SELECTORS.size()> found_{};
    std::size_t missing_ = ROOT_SELECTORS.size();
};

// Whether an element is one of the site's noise elements; `html` and `body` never are.
bool is_noise(std::string_view name, const IdAndClass& keys) {
    if (name == "html" || name == "body") return false;
    if (!keys.id.empty() && is_noise_token(keys.id)) return true;
    return any_class_token(keys.class_list, is_noise_token);
}

bool holds_text(const Node& scope) {
    for (const Node* n = scope.first_child(); n; n = next_in_order(n, &scope)) {
        if (n->is_text() && !is_blank(n->text())) return true;
    }
    return false;
}

// Drops what is dropped whole and the noise, and offers the other elements as root candidates.
class ContentWalk final : public NodeVisitor {
public:
    WalkNext enter(Node& node, NodeType type, std::string_view name) override {
        // Comments include what the parser made of declarations and processing instructions.
        bool drop = type == NodeType::Comment || (type == NodeType::Element && contains(DROPPED_ELEMENTS, name));
        if (!drop && type == NodeType::Element) {
            const IdAndClass keys = node.id_and_class();
            drop = is_noise(name, keys);
            if (!drop) candidates_.offer(node, name, keys);
        }
        if (!drop) return WalkNext::Children;
        node.remove();
        return WalkNext::SkipChildren;
    }

    void leave(Node&, NodeType, std::string_view) override {}

    const RootCandidates& candidates() const { return candidates_; }

private:
    RootCandidates candidates_;
};

}  // namespace

Node& content_of(Node& document) {
    // One walk does what the removals in a row and the search for the root would: each test looks
    // at the node alone, a removed node takes its subtree with it, and the elements that the walk
    // keeps are those left in the end, in document order.
    ContentWalk content;
    walk(document, content);
    for (Node* candidate : content.candidates().found()) {
        if (candidate && holds_text(*candidate)) return *candidate;
    }
    return document;
}

}  // namespace vokra

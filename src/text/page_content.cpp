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

template <typename Drop>
void remove_where(Node& document, Drop drop) {
    for (Node* n = document.first_child(); n;) {
        if (!drop(*n)) {
            n = next_in_order(n, &document);
            continue;
        }
        Node* next = next_in_order(n, &document, true);
        n->remove();
        n = next;
    }
}

// Calls `token` for each class token of a class attribute's value, split at white space, until
// one returns true.
template <typename Fn>
bool any_class_token(std::string_view value, Fn token) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < value.size();) {
        const std::size_t at = pos;
        if (!is_white_space(next_code_point(value, pos))) continue;
        if (at > start && token(value.substr(start, at - start))) return true;
        start = pos;
    }
    return start < value.size() && token(value.substr(start));
}

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

bool is_noise(const Node& node) {
    if (!node.is_element() || node.is_element("html") || node.is_element("body")) return false;
    const IdAndClass keys = node.id_and_class();
    if (!keys.id.empty() && is_noise_token(keys.id)) return true;
    return any_class_token(keys.class_list, is_noise_token);
}

bool matches_selector(const Node& element, const IdAndClass& keys, std::string_view selector) {
    if (selector.starts_with('#')) return keys.id == selector.substr(1);
    if (selector.starts_with('.')) {
        return any_class_token(keys.class_list, [&](std::string_view token) { return token == selector.substr(1); });
    }
    return element.name() == selector;
}

// The first match of each selector, found in one walk that reads each element's id and class once.
std::array<const Node*, ROOT_SELECTORS.size()> first_matches(const Node& document) {
    std::array<const Node*, ROOT_SELECTORS.size()> found{};
    std::size_t missing = found.size();
    for (const Node* n = document.first_child(); n && missing > 0; n = next_in_order(n, &document)) {
        if (!n->is_element()) continue;
        const IdAndClass keys = n->id_and_class();
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!found[i] && matches_selector(*n, keys, ROOT_SELECTORS[i])) {
                found[i] = n;
                --missing;
            }
        }
    }
    return found;
}

bool holds_text(const Node& scope) {
    for (const Node* n = scope.first_child(); n; n = next_in_order(n, &scope)) {
        if (n->is_text() && !is_blank(n->text())) return true;
    }
    return false;
}

}  // namespace

void remove_non_content(Node& document) {
    // One pass does what three in a row would: each test looks at the node alone, and a removed
    // node takes its subtree with it. Comments include what the parser made of declarations and
    // processing instructions.
    remove_where(document, [](const Node& n) {
        return n.type() == NodeType::Comment || (n.is_element() && contains(DROPPED_ELEMENTS, n.name())) ||
               is_noise(n);
    });
}

const Node& content_root(const Node& document) {
    for (const Node* candidate : first_matches(document)) {
        if (candidate && holds_text(*candidate)) return *candidate;
    }
    return document;
}

}  // namespace vokra

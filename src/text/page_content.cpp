#include "text/page_content.h"

#include <algorithm>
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

// Calls `token` for each class token of `node`; the class attribute is split at white space.
template <typename Fn>
bool any_class_token(const Node& node, Fn token) {
    const auto value = node.attr("class");
    if (!value) return false;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < value->size();) {
        const std::size_t at = pos;
        if (!is_white_space(next_code_point(*value, pos))) continue;
        if (at > start && token(value->substr(start, at - start))) return true;
        start = pos;
    }
    return start < value->size() && token(value->substr(start));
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
    const auto id = node.attr("id");
    if (id && !id->empty() && is_noise_token(*id)) return true;
    return any_class_token(node, is_noise_token);
}

bool matches_selector(const Node& node, std::string_view selector) {
    if (!node.is_element()) return false;
    if (selector.starts_with('#')) return node.attr("id") == selector.substr(1);
    if (selector.starts_with('.')) {
        return any_class_token(node, [&](std::string_view token) { return token == selector.substr(1); });
    }
    return node.name() == selector;
}

const Node* first_match(const Node& document, std::string_view selector) {
    for (const Node* n = document.first_child(); n; n = next_in_order(n, &document)) {
        if (matches_selector(*n, selector)) return n;
    }
    return nullptr;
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
    for (std::string_view selector : ROOT_SELECTORS) {
        const Node* candidate = first_match(document, selector);
        if (candidate && holds_text(*candidate)) return *candidate;
    }
    return document;
}

}  // namespace vokra

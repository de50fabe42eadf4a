/*
 * Finds nodes by running a predicate over the tree in document order, and gathers the text below a
 * node. The searches share the stepping functions of the DOM and return pointers into the page's
 * tree, or null or an empty vector when nothing matches. The predicates made here own copies of
 * their strings, so they may outlive the arguments they were built from.
 */
#include "html/dom_query.h"

#include <algorithm>

#include "core/whitespace.h"

namespace vokra {

namespace {

bool is_opaque(const Node& node) {
    return node.is_element("script") || node.is_element("style") || node.is_element("template");
}

// Calls `piece` for each character-data node of the subtree, in order.
template <typename Fn>
void for_each_text(const Node& scope, Fn piece) {
    // The scope itself is not tested, so asking for the text of a script element directly does
    // give its contents.
    for (const Node* n = scope.first_child(); n;) {
        if (n->is_element() && is_opaque(*n)) {
            // Skipping the children passes over the whole subtree in one step.
            n = next_in_order(n, &scope, true);
            continue;
        }
        if (n->is_text()) piece(n->text());
        n = next_in_order(n, &scope);
    }
}

std::string joined_trimmed(const Node& node, std::string_view separator) {
    std::string out;
    for_each_text(node, [&](std::string_view text) {
        const auto t = trim(text);
        // Blank nodes are dropped before a separator is added: " a ", "  " and "b" joined with a
        // space give "a b", with one space only.
        if (t.empty()) return;
        if (!out.empty()) out += separator;
        out += t;
    });
    return out;
}

}  // namespace

const Node* find_first(const Node& scope, const NodePredicate& match) {
    for (const Node* n = scope.first_child(); n; n = next_in_order(n, &scope)) {
        if (match(*n)) return n;
    }
    return nullptr;
}

std::vector<const Node*> find_all(const Node& scope, const NodePredicate& match) {
    std::vector<const Node*> out;
    for (const Node* n = scope.first_child(); n; n = next_in_order(n, &scope)) {
        if (match(*n)) out.push_back(n);
    }
    return out;
}

// Ancestors come before a node in document order, so the match may be an element that contains
// `node`.
const Node* find_previous(const Node& node, const NodePredicate& match) {
    for (const Node* n = prev_in_order(&node); n; n = prev_in_order(n)) {
        if (match(*n)) return n;
    }
    return nullptr;
}

const Node* find_next(const Node& node, const NodePredicate& match) {
    // The null scope lets the search run to the end of the tree; the descendants of `node` are
    // seen first.
    for (const Node* n = next_in_order(&node, nullptr); n; n = next_in_order(n, nullptr)) {
        if (match(*n)) return n;
    }
    return nullptr;
}

NodePredicate element_named(std::string_view name) {
    // The comparison is exact and element names are lower case, so `name` must be too.
    return [name = std::string(name)](const Node& n) { return n.is_element(name); };
}

NodePredicate element_named_any(std::initializer_list<std::string_view> names) {
    return [names = std::vector<std::string>(names.begin(), names.end())](const Node& n) {
        return n.is_element() && std::find(names.begin(), names.end(), n.name()) != names.end();
    };
}

NodePredicate element_with_attr(std::string_view attr, std::string_view value) {
    return [attr = std::string(attr), value = std::string(value)](const Node& n) {
        const auto v = n.attr(attr);
        // An absent attribute never matches, not even an empty `value`; one present without a
        // value does match it.
        return v && *v == value;
    };
}

std::string plain_text(const Node& node) {
    std::string out;
    for_each_text(node, [&](std::string_view text) { out += text; });
    return out;
}

std::string trimmed_text(const Node& node) { return joined_trimmed(node, ""); }

std::string spaced_text(const Node& node) { return joined_trimmed(node, " "); }

// The first character picks the form, and the rest is taken whole: ".note" matches class="big
// note", while "p.note" is looked up as an element name.
const Node* select_first(const Node& scope, std::string_view selector) {
    if (selector.starts_with('#')) return find_first(scope, element_with_attr("id", selector.substr(1)));
    if (selector.starts_with('.')) {
        const std::string token(selector.substr(1));
        return find_first(scope, [&](const Node& n) {
            const auto tokens = n.class_tokens();
            return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
        });
    }
    return find_first(scope, element_named(selector));
}

}  // namespace vokra

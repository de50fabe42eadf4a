/*
 * Splits class values into tokens and steps through the tree in document order, using only the
 * links that Node offers, so it holds no knowledge of the parser behind them.
 */
#include "html/dom.h"

#include <algorithm>

namespace vokra {

std::vector<std::string_view> Node::class_tokens() const {
    std::vector<std::string_view> tokens;
    const std::string_view value = id_and_class().class_list;
    // HTML splits class lists at ASCII white space.
    constexpr std::string_view SPACE = " \t\n\f\r";
    for (std::size_t pos = value.find_first_not_of(SPACE); pos != std::string_view::npos;
         pos = value.find_first_not_of(SPACE, pos)) {
        const std::size_t end = std::min(value.find_first_of(SPACE, pos), value.size());
        // The tokens are views into the attribute's value, not copies; " a  b" gives "a" and "b".
        tokens.push_back(value.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

const Node* next_in_order(const Node* node, const Node* scope, bool skip_children) {
    if (!skip_children) {
        if (const Node* child = node->first_child()) return child;
    }
    // `scope` is tested before its sibling is asked for, which keeps the walk inside; a null
    // `scope` lets it climb to the root.
    for (const Node* n = node; n && n != scope; n = n->parent()) {
        if (const Node* next = n->next_sibling()) return next;
    }
    return nullptr;
}

const Node* prev_in_order(const Node* node) {
    const Node* prev = node->prev_sibling();
    // A first child is preceded by its parent, any other node by the deepest last descendant of
    // its previous sibling.
    if (!prev) return node->parent();
    while (const Node* last = prev->last_child()) prev = last;
    return prev;
}

}  // namespace vokra

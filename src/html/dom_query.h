#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "html/dom.h"

namespace vokra {

using NodePredicate = std::function<bool(const Node&)>;

// Searches below `scope` (the scope itself excluded), in document order.
const Node* find_first(const Node& scope, const NodePredicate& match);
std::vector<const Node*> find_all(const Node& scope, const NodePredicate& match);

// The nearest node before / after `node` in document order, anywhere in its tree.
const Node* find_previous(const Node& node, const NodePredicate& match);
const Node* find_next(const Node& node, const NodePredicate& match);

NodePredicate element_named(std::string_view name);
NodePredicate element_named_any(std::initializer_list<std::string_view> names);
NodePredicate element_with_attr(std::string_view attr, std::string_view value);

// The text of an element's character data (no comments, nothing inside script, style or template):
// joined plain, each node trimmed and joined with nothing, or trimmed and joined with one space.
std::string plain_text(const Node& node);
std::string trimmed_text(const Node& node);
std::string spaced_text(const Node& node);

// The first match of a selector of the forms "#id", ".class" or "name".
const Node* select_first(const Node& scope, std::string_view selector);

}  // namespace vokra

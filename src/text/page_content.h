#pragma once

#include "html/dom.h"

namespace vokra {

// Drops comments and other markup, the elements dropped whole, and the site's noise elements
// (navigation, side bars and the like, by class token or id), in that order.
void remove_non_content(Node& document);

// The element that holds the page's content: the first match of the first root selector whose
// first match holds text; the whole document when none does.
const Node& content_root(const Node& document);

}  // namespace vokra

#pragma once

#include "html/dom.h"

namespace vokra {

// Drops comments and other markup, the elements dropped whole, and the site's noise elements
// (navigation, side bars and the like, by class token or id), then returns the element that holds
// the page's content: the first match of the first root selector whose first match holds text,
// or the whole document when none does.
Node& content_of(Node& document);

}  // namespace vokra

#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The note an exported page carries when its search showed the saved correction of a base
// form, `form`, in place of the page's own empty result.
std::string shown_correction_note(std::string_view form);

// `html` with `note` at the start of its title, escaped for HTML; a page without a title gets
// one, in its head. Nothing else of the page changes.
std::string with_title_note(std::string_view html, std::string_view note);

}  // namespace vokra

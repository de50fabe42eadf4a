#pragma once

#include <string>
#include <string_view>

namespace vokra {

// Decodes the character references of text content by the rules of HTML5: every named
// reference of the standard's list (the legacy ones without ";" by longest match), decimal and
// hexadecimal numeric references with their replacements. Anything that is not a reference,
// a lone "&" included, stays as it is.
std::string decode_html_references(std::string_view text);

}  // namespace vokra

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// The page's text with every ill-formed UTF-8 sequence (each maximal subpart) and every character
// that HTML does not allow in a document (controls other than white space and U+0000,
// noncharacters) replaced by U+FFFD, as gumbo reads its input, so that the parser behind the DOM
// never shows in a page's text. Nothing when the text needs no change, which is the usual case.
std::optional<std::string> replace_disallowed_characters(std::string_view html);

}  // namespace vokra

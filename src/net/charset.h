#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/response.h"

namespace vokra {

// The encoding that the response declares: its charset parameter; else ISO-8859-1 for a media
// type containing "text"; else UTF-8 for application/json; else nothing.
std::optional<std::string> declared_encoding(const Response& response);

// The detector's guess for a body, or nothing.
std::optional<std::string> detect_encoding(std::string_view bytes);

// Decodes bytes to UTF-8; bytes that do not decode become U+FFFD, and an encoding name that is
// not known decodes as UTF-8.
std::string decode_text(std::string_view bytes, const std::string& encoding);

}  // namespace vokra

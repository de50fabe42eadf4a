#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace vokra {

enum class JsonEscape {
    Utf8,   // characters beyond ASCII written as they are
    Ascii,  // every character beyond ASCII as \uXXXX (lower-case hex; surrogate pairs beyond U+FFFF)
};

// The system's one JSON writer: one line, ", " between members and elements, ": " after a name,
// members in their order, no final line feed. Quotation mark, backslash and control characters
// are escaped (\b \f \n \r \t, the others as \u00xx with lower-case hex). Integers are written as
// integers, other numbers in the shortest form that reads back the same. Ill-formed UTF-8 in a
// string is written as U+FFFD.
std::string write_json(const nlohmann::ordered_json& value, JsonEscape escape = JsonEscape::Utf8);

// Appends `text` as one JSON string, quotation marks included, escaped as write_json escapes.
// For writers that keep their data outside nlohmann's types.
void append_json_string(std::string& out, std::string_view text, JsonEscape escape = JsonEscape::Utf8);

// True when `text` is well-formed UTF-8 (RFC 3629), as a JSON string must be; for readers that
// accept exactly what the writer and the JSON parser accept.
bool is_well_formed_utf8(std::string_view text);

}  // namespace vokra

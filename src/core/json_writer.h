#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vokra {

enum class JsonEscape {
    Utf8,   // characters beyond ASCII written as they are
    Ascii,  // every character beyond ASCII as \uXXXX (lower-case hex; surrogate pairs beyond U+FFFF)
};

// The system's one JSON writer: one line, ", " between members and elements, ": " after a name,
// members in their order, no final line feed. Quotation mark, backslash and control characters
// are escaped (\b \f \n \r \t, the others as \u00xx with lower-case hex).
std::string write_json(const nlohmann::ordered_json& value, JsonEscape escape = JsonEscape::Utf8);

}  // namespace vokra

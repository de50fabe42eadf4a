#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// A URI reference split by the generic syntax of RFC 3986 (appendix B). Absent components are
// told apart from empty ones, as reference resolution needs.
struct UriParts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

UriParts split_uri(std::string_view reference);
std::string join_uri(const UriParts& parts);

// Removes "tab, line feed, carriage return" anywhere and leading U+0000..U+0020, as browsers do.
std::string strip_url_noise(std::string_view url);

// Reference resolution of RFC 3986 section 5.2 (strict: a scheme in the reference wins).
std::string resolve_reference(std::string_view base, std::string_view reference);

}  // namespace vokra

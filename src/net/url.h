#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vokra {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Characters that stay as they are, besides ASCII letters, digits and "_.-~".
namespace safe_chars {
inline constexpr std::string_view PATH = "/%:@!$&'()*+,;=";
inline constexpr std::string_view QUERY = "=&%/:?@!$'()*+,;";
inline constexpr std::string_view COOKIE_VALUE = "=&/:?;,+%@!$'()*";
}  // namespace safe_chars

// Percent-encodes the UTF-8 bytes of `text`; "%" is in every set, so escapes pass unchanged.
std::string percent_encode(std::string_view text, std::string_view safe);

// The one form encoding of the system: "+" for a space, upper-case escapes, pairs joined by "&".
std::string form_encode(const FormPairs& pairs);

// Repairs header text that holds UTF-8 bytes read as ISO-8859-1; anything else comes back unchanged.
std::string fix_header_text(std::string_view text);

// A clean all-ASCII URL: IDNA host, encoded path and query, `params` appended, fragment dropped.
// Throws EncodingError for a non-ASCII host name that IDNA cannot convert.
std::string safe_url(std::string_view url, const FormPairs& params = {});

// Host name of an absolute URL, without user information and port.
std::string url_host(std::string_view url);

// The URL without query string and fragment: for messages, so that no key in a query is shown.
std::string url_without_query(std::string_view url);

}  // namespace vokra

/*
 * Reads what a received Response says about itself: single headers, the charset parameter and
 * error statuses. charset() builds on header(), which builds on iequals(), so names match in any
 * ASCII letter case. Nothing here changes the response.
 */
#include "net/response.h"

#include <algorithm>

#include "core/failure.h"
#include "core/utf8.h"
#include "core/whitespace.h"
#include "net/url.h"

namespace vokra {

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

void raise_for_status(const Response& response) {
    if (response.status < 400 || response.status > 599) return;
    std::string message = "HTTP " + std::to_string(response.status);
    if (!response.reason.empty()) message += " " + response.reason;
    throw HTTPError(response.status, message + ": " + url_without_query(response.url));
}

std::optional<std::string> Response::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (iequals(h.name, name)) return h.value;
    }
    return std::nullopt;
}

std::optional<std::string> Response::charset() const {
    const auto type = header("Content-Type");
    if (!type) return std::nullopt;
    std::string_view rest(*type);
    // Each pass cuts the text after the next semicolon. For `text/html; Charset="utf-8"` the first
    // pass leaves `Charset="utf-8"` after trimming, and the result is `utf-8`.
    for (auto semi = rest.find(';'); semi != std::string_view::npos; semi = rest.find(';')) {
        rest.remove_prefix(semi + 1);
        const std::string_view param = trim(rest.substr(0, rest.find(';')));
        const auto eq = param.find('=');
        if (eq == std::string_view::npos || !iequals(trim(param.substr(0, eq)), "charset")) continue;
        std::string_view value = trim(param.substr(eq + 1));
        // The size check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace vokra

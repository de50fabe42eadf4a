/*
 * Prepares URLs and form data as ASCII text for sending, and takes URLs apart for comparison and
 * messages. safe_url() is the main path: it strips noise, splits, passes the host through IDNA,
 * escapes path and query, appends the parameters, drops the fragment and joins the rest.
 * url_host() and url_without_query() only split and trim, with no escaping. A host that IDNA
 * cannot convert makes safe_url() throw EncodingError.
 */
#include "net/url.h"


#include "core/utf8.h"
#include "net/idna.h"
#include "net/uri.h"

namespace vokra {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '~';
}

// 0xE3 becomes `%E3`, high half first. The byte must be unsigned, since a negative value would
// index outside HEX.
void append_escape(std::string& out, unsigned char c) {
    out.push_back('%');
    out.push_back(HEX[c >> 4]);
    out.push_back(HEX[c & 0x0F]);
}

// Unlike percent_encode(), this writes a space as `+`; a literal plus becomes `%2B`, so the two
// stay distinct.
void append_form_component(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (is_unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            append_escape(out, c);
        }
    }
}

bool is_ascii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// User information and port stay; only the host between them goes through IDNA.
std::string ascii_authority(const std::string& authority) {
    if (is_ascii(authority)) return authority;
    const auto at = authority.rfind('@');
    const std::size_t host_begin = at == std::string::npos ? 0 : at + 1;
    std::size_t host_end = authority.size();
    const auto colon = authority.rfind(':');
    if (colon != std::string::npos && colon >= host_begin &&
        authority.find(']', colon) == std::string::npos) {
        host_end = colon;
    }
    const std::string host = authority.substr(host_begin, host_end - host_begin);
    return authority.substr(0, host_begin) + idna_to_ascii(host) + authority.substr(host_end);
}

}  // namespace

std::string percent_encode(std::string_view text, std::string_view safe) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Bytes from 0x80 up are escaped whatever `safe` holds, one escape for each UTF-8 byte.
        if (is_unreserved(c) || (c < 0x80 && safe.find(static_cast<char>(c)) != std::string_view::npos)) {
            out.push_back(static_cast<char>(c));
        } else {
            append_escape(out, c);
        }
    }
    return out;
}

std::string form_encode(const FormPairs& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out.push_back('&');
        append_form_component(out, name);
        out.push_back('=');
        append_form_component(out, value);
    }
    return out;
}

// Undoes a Latin-1 reading of UTF-8 bytes: U+00C3 U+00A9 become the bytes C3 A9, which decode as
// `é`. Text with a character above U+00FF, or whose bytes are not valid UTF-8, comes back
// unchanged.
std::string fix_header_text(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = next_code_point(text, pos);
        if (cp > 0xFF) return std::string(text);
        bytes.push_back(static_cast<char>(cp));
    }
    if (!decode_utf8_strict(bytes)) return std::string(text);
    return bytes;
}

std::string safe_url(std::string_view url, const FormPairs& params) {
    UriParts parts = split_uri(strip_url_noise(url));
    if (parts.scheme) parts.scheme = ascii_lower(*parts.scheme);
    if (parts.authority) parts.authority = ascii_authority(*parts.authority);
    parts.path = percent_encode(parts.path, safe_chars::PATH);
    std::string query = parts.query ? percent_encode(*parts.query, safe_chars::QUERY) : std::string();
    if (!params.empty()) query = query.empty() ? form_encode(params) : query + "&" + form_encode(params);
    // An empty query counts as absent, so a bare `?` at the end disappears.
    parts.query = query.empty() ? std::nullopt : std::optional(query);
    parts.fragment.reset();
    if (parts.authority && !parts.path.empty() && parts.path.front() != '/') parts.path.insert(0, "/");
    return join_uri(parts);
}

std::string url_host(std::string_view url) {
    const UriParts parts = split_uri(url);
    if (!parts.authority) return {};
    std::string host = *parts.authority;
    if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    // An IPv6 address contains colons itself, so it ends at its bracket, which is kept: `[::1]:80`
    // gives `[::1]`.
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        return close == std::string::npos ? host : host.substr(0, close + 1);
    }
    if (const auto colon = host.rfind(':'); colon != std::string::npos) host.erase(colon);
    return host;
}

std::string url_without_query(std::string_view url) {
    UriParts parts = split_uri(url);
    parts.query.reset();
    parts.fragment.reset();
    return join_uri(parts);
}

}  // namespace vokra

/*
 * Splits URI references into components, joins them again and resolves a reference against a base.
 * resolve_reference() splits both texts, takes each component from one side or the other, cleans
 * the path with remove_dot_segments() and joins the result. Nothing is escaped, decoded or
 * rejected on the way. Since absent and empty components stay apart, joining what was just split
 * gives back the same text.
 */
#include "net/uri.h"

#include <algorithm>

namespace vokra {

namespace {

bool is_scheme_char(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Section 5.2.4. The input is only ever shortened at its front, so a view serves.
std::string remove_dot_segments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./") || input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            // The slash stays in the input for the last branch to move over, so `/a/.` ends as
            // `/a/`.
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            // Drops `/..` but keeps the slash after it, then takes the last segment off the
            // output: for `/a/b/../c` the output shrinks from `/a/b` to `/a`, and the remaining
            // `/c` makes it `/a/c`. With no segment left the output is just empty, so `/../x`
            // becomes `/x`.
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const auto slash = output.rfind('/');
            output.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // A leading slash belongs to the segment it opens, so the search starts behind it;
            // otherwise the segment would be empty and the loop would never end.
            const auto next = input.find('/', input[0] == '/' ? 1 : 0);
            const auto segment = input.substr(0, next);
            output += segment;
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

// Section 5.2.3.
std::string merge_paths(const UriParts& base, const std::string& ref_path) {
    if (base.authority && base.path.empty()) return "/" + ref_path;
    // Everything after the base's last slash gives way: `/a/b` and `c` make `/a/c`.
    const auto slash = base.path.rfind('/');
    if (slash == std::string::npos) return ref_path;
    return base.path.substr(0, slash + 1) + ref_path;
}

}  // namespace

UriParts split_uri(std::string_view ref) {
    UriParts parts;
    std::size_t pos = 0;
    const auto colon = ref.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        const auto head = ref.substr(0, colon);
        // In `a/b:c` the colon comes after a slash, so it is part of the path and no scheme is
        // taken.
        if (head.find_first_of("/?#") == std::string_view::npos &&
            std::all_of(head.begin(), head.end(), [&, i = 0](char c) mutable { return is_scheme_char(c, i++ == 0); })) {
            parts.scheme = std::string(head);
            pos = colon + 1;
        }
    }
    if (ref.substr(pos).starts_with("//")) {
        const auto end = ref.find_first_of("/?#", pos + 2);
        const auto stop = end == std::string_view::npos ? ref.size() : end;
        parts.authority = std::string(ref.substr(pos + 2, stop - pos - 2));
        pos = stop;
    }
    const auto path_end = std::min(ref.find_first_of("?#", pos), ref.size());
    parts.path = std::string(ref.substr(pos, path_end - pos));
    pos = path_end;
    if (pos < ref.size() && ref[pos] == '?') {
        const auto end = std::min(ref.find('#', pos), ref.size());
        parts.query = std::string(ref.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    if (pos < ref.size() && ref[pos] == '#') parts.fragment = std::string(ref.substr(pos + 1));
    return parts;
}

std::string join_uri(const UriParts& p) {
    std::string out;
    if (p.scheme) out += *p.scheme + ":";
    if (p.authority) out += "//" + *p.authority;
    out += p.path;
    if (p.query) out += "?" + *p.query;
    if (p.fragment) out += "#" + *p.fragment;
    return out;
}

std::string strip_url_noise(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        // Applies only until a character has been kept, so spaces inside the URL or at its end
        // stay.
        if (out.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
        out.push_back(c);
    }
    return out;
}

std::string resolve_reference(std::string_view base_text, std::string_view ref_text) {
    const UriParts base = split_uri(base_text);
    const UriParts ref = split_uri(ref_text);
    UriParts target;
    if (ref.scheme) {
        target.scheme = ref.scheme;
        target.authority = ref.authority;
        target.path = remove_dot_segments(ref.path);
        target.query = ref.query;
    } else {
        if (ref.authority) {
            target.authority = ref.authority;
            target.path = remove_dot_segments(ref.path);
            target.query = ref.query;
        } else {
            // A bare `#top` keeps the base's path and query, while `?x` keeps the path and
            // replaces the query.
            if (ref.path.empty()) {
                target.path = base.path;
                target.query = ref.query ? ref.query : base.query;
            } else {
                target.path = remove_dot_segments(ref.path.starts_with('/') ? ref.path : merge_paths(base, ref.path));
                target.query = ref.query;
            }
            target.authority = base.authority;
        }
        target.scheme = base.scheme;
    }
    target.fragment = ref.fragment;
    return join_uri(target);
}

}  // namespace vokra

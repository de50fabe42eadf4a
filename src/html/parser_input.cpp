#include "html/parser_input.h"

#include <unicode/utf8.h>

namespace vokra {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

bool disallowed(UChar32 c) {
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || (c >= 0x7F && c <= 0x9F) ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The length of the first sequence at `pos` that must be replaced, or 0 when it is allowed.
// Advances `pos` over the sequence either way.
std::size_t replaced_length(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
        ++pos;
        return 0;
    }
    UChar32 c = 0;
    int32_t i = static_cast<int32_t>(pos);
    // U8_NEXT steps over a maximal subpart of an ill-formed sequence and gives a negative value.
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    pos = static_cast<std::size_t>(i);
    return c < 0 || disallowed(c) ? pos - start : 0;
}

}  // namespace

std::optional<std::string> replace_disallowed_characters(std::string_view html) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < html.size();) {
        const std::size_t start = pos;
        if (replaced_length(html, pos) == 0) continue;
        if (!out) out.emplace().reserve(html.size() + REPLACEMENT.size());
        out->append(html, copied, start - copied);
        *out += REPLACEMENT;
        copied = pos;
    }
    if (out) out->append(html, copied);
    return out;
}

}  // namespace vokra

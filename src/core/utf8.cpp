/*
 * Converts between UTF-8 and code points. Decoding rests on decode_one, which reports an
 * ill-formed sequence as length 0; next_code_point turns that into U+FFFD and a step of one byte,
 * while decode_utf8_strict gives up on the whole text. first_code_points and to_u32 follow the
 * lenient way. Encoding rests on append_utf8.
 */
#include "core/utf8.h"

namespace vokra {

// The caller answers for cp being a valid code point, since no range is checked here. U+20AC gives
// E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one well-formed sequence at `pos`; returns the length consumed or 0 when ill-formed.
std::size_t decode_one(std::string_view s, std::size_t pos, char32_t& cp) {
    // cp may hold a partial value when 0 is returned, so callers look at the length first.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t len;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, min = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, min = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

char32_t next_code_point(std::string_view text, std::size_t& pos) {
    char32_t cp;
    const std::size_t len = decode_one(text, pos, cp);
    if (len == 0) {
        // One byte only, so that a good character after a broken lead is kept: E2 41 gives U+FFFD
        // and then A.
        ++pos;
        return REPLACEMENT;
    }
    pos += len;
    return cp;
}

std::optional<std::u32string> decode_utf8_strict(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp;
        const std::size_t len = decode_one(bytes, pos, cp);
        if (len == 0) return std::nullopt;
        out.push_back(cp);
        pos += len;
    }
    return out;
}

std::string first_code_points(std::string_view text, std::size_t count) {
    // An ill-formed byte counts as one code point and is copied as it was, since only the position
    // is used.
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) next_code_point(text, pos);
    return std::string(text.substr(0, pos));
}

std::u32string to_u32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
    return out;
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) append_utf8(out, cp);
    return out;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // unsigned char keeps bytes from 0x80 up positive: E9 becomes C3 A9.
    for (unsigned char b : bytes) append_utf8(out, b);
    return out;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii_lower(c);
    return lower;
}

}  // namespace vokra

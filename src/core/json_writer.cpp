/*
 * Turns a tree of JSON values into one line of text by appending to a single string. append_value
 * picks the form by type; objects and arrays call it again for their children, and strings and
 * member names go through append_json_string. That function first asks whether the whole text can
 * be copied as it stands, and otherwise alternates plain runs with single escaped characters.
 * There multibyte_length finds where a run ends and next_code_point consumes what stopped it, so
 * the two must agree on what is well formed.
 */
#include "core/json_writer.h"

#include <cstdint>
#include <cstring>

#include "core/json_reader.h"
#include "core/utf8.h"

namespace vokra {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// Writes only the low 16 bits of `unit`, so anything from 0x10000 up has to be split into
// surrogates first.
void append_u_escape(std::string& out, char32_t unit) {
    out += "\\u";
    out.push_back(HEX[(unit >> 12) & 0xF]);
    out.push_back(HEX[(unit >> 8) & 0xF]);
    out.push_back(HEX[(unit >> 4) & 0xF]);
    out.push_back(HEX[unit & 0xF]);
}

void append_ascii_escape(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: append_u_escape(out, c);
    }
}

void append_non_ascii(std::string& out, char32_t cp, JsonEscape escape) {
    if (escape == JsonEscape::Utf8) {
        append_utf8(out, cp);
    } else if (cp < 0x10000) {
        append_u_escape(out, cp);
    } else {
        // The 20 bits left after the subtraction are shared between two surrogates: U+1F600 leaves
        // 0xF600, which gives d83d and de00.
        const char32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    }
}

// escape_bits makes the same test eight bytes at a time, so the two must change together.
constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

std::uint64_t load8(const char* p) {
    std::uint64_t w;
    // memcpy because p need not be aligned. Byte order does not matter, as the callers only ask
    // whether any bit is set.
    std::memcpy(&w, p, sizeof w);
    return w;
}

// High bit set in each byte of w that is a control character, '"' or '\\' (and possibly in
// bytes above one of those, which only matters once one is found).
std::uint64_t escape_bits(std::uint64_t w) {
    // Taking 1 from a zero byte borrows and sets its high bit; ~v drops bytes whose high bit was
    // set already.
    const auto zero_bytes = [](std::uint64_t v) { return (v - ONES) & ~v; };
    // XOR turns the sought character into a zero byte, and the subtraction sets the high bit of
    // bytes below 0x20: 0x0A becomes 0xEA, while 0x41 becomes 0x21. ~w leaves out bytes from 0x80
    // up, which is_plain_json_string collects separately.
    return ((w - 0x20 * ONES) | zero_bytes(w ^ ('"' * ONES)) | zero_bytes(w ^ ('\\' * ONES))) & ~w & HIGHS;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence of two to four bytes at `pos`, or 0.
std::size_t multibyte_length(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t len;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // The length is tested first, so that byte(1) is read only inside the text.
    if (pos + len > text.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if (!is_continuation(byte(i))) return 0;
    }
    return len;
}

// True when `text` goes between the quotation marks unchanged: the common case, found eight
// bytes at a time.
bool is_plain_json_string(std::string_view text, JsonEscape escape) {
    std::uint64_t escapes = 0, highs = 0;
    std::size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        const std::uint64_t w = load8(text.data() + pos);
        escapes |= escape_bits(w);
        highs |= w & HIGHS;
    }
    for (; pos < text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        escapes |= needs_escape(c);
        highs |= c & 0x80;
    }
    if (escapes) return false;
    // With Ascii a single byte from 0x80 up is enough to refuse; with Utf8 the full check runs
    // only when there is one.
    return !highs || (escape == JsonEscape::Utf8 && is_well_formed_utf8(text));
}

// End of the run from `pos` of characters that are written as they are.
std::size_t plain_run(std::string_view text, std::size_t pos, JsonEscape escape) {
    // Under Ascii len is 0 for every byte from 0x80 up, so the run stops there; under Utf8 only
    // ill-formed bytes and characters to escape stop it.
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            if (needs_escape(c)) break;
            ++pos;
        } else if (const std::size_t len = escape == JsonEscape::Utf8 ? multibyte_length(text, pos) : 0) {
            pos += len;
        } else {
            break;
        }
    }
    return pos;
}

void append_value(std::string& out, const nlohmann::ordered_json& value, JsonEscape escape);

void append_object(std::string& out, const nlohmann::ordered_json& value, JsonEscape escape) {
    out.push_back('{');
    bool first = true;
    for (const auto& [name, member] : value.items()) {
        if (!first) out += ", ";
        first = false;
        append_json_string(out, name, escape);
        out += ": ";
        append_value(out, member, escape);
    }
    out.push_back('}');
}

void append_array(std::string& out, const nlohmann::ordered_json& value, JsonEscape escape) {
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
        if (!first) out += ", ";
        first = false;
        append_value(out, element, escape);
    }
    out.push_back(']');
}

void append_value(std::string& out, const nlohmann::ordered_json& value, JsonEscape escape) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::object: append_object(out, value, escape); return;
        case nlohmann::ordered_json::value_t::array: append_array(out, value, escape); return;
        case nlohmann::ordered_json::value_t::string:
            append_json_string(out, value.get_ref<const std::string&>(), escape);
            return;
        case nlohmann::ordered_json::value_t::binary:
            // The text goes out without quotation marks, so that 1.10 stays a number and keeps its
            // last zero.
            if (const auto text = raw_number_text(value)) {
                out += *text;
                return;
            }
            out += "null";  // no JSON form; the readers never make other binary values
            return;
        // dump gives null for NaN and infinity, which JSON cannot express.
        default:
            // null, booleans and numbers (nlohmann writes floats in their shortest round-trip form).
            out += value.dump();
    }
}

}  // namespace

bool is_well_formed_utf8(std::string_view text) {
    // E0 and ED narrow the second byte's range, so the short branches leave them to
    // multibyte_length. A sequence that fails a short branch gets there too and is refused.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t pos = 0; pos < text.size();) {
        if (byte(pos) < 0x80) {
            ++pos;
        } else if (byte(pos) >= 0xC2 && byte(pos) <= 0xDF && pos + 2 <= text.size() && is_continuation(byte(pos + 1))) {
            pos += 2;  // Cyrillic, checked without the general case
        } else if (byte(pos) >= 0xE1 && byte(pos) <= 0xEC && pos + 3 <= text.size() && is_continuation(byte(pos + 1)) &&
                   is_continuation(byte(pos + 2))) {
            pos += 3;  // most of Japanese text, checked without the general case
        } else if (const std::size_t len = multibyte_length(text, pos)) {
            pos += len;
        } else {
            return false;
        }
    }
    return true;
}

void append_json_string(std::string& out, std::string_view text, JsonEscape escape) {
    out.push_back('"');
    if (is_plain_json_string(text, escape)) {
        out.append(text);
        out.push_back('"');
        return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The run may be empty, as between two escapes in a row; the loop still moves on, because
        // the character that ended the run is consumed below.
        const std::size_t run = plain_run(text, pos, escape);
        out.append(text, pos, run - pos);
        pos = run;
        if (pos == text.size()) break;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            append_ascii_escape(out, c);
            ++pos;
        } else {
            // Under Utf8 only an ill-formed byte gets here and becomes U+FFFD; under Ascii
            // well-formed characters come too. next_code_point moves pos itself: a cut-off E2 82
            // at the end gives two U+FFFD, one for each byte.
            append_non_ascii(out, next_code_point(text, pos), escape);
        }
    }
    out.push_back('"');
}

std::string write_json(const nlohmann::ordered_json& value, JsonEscape escape) {
    std::string out;
    append_value(out, value, escape);
    return out;
}

}  // namespace vokra

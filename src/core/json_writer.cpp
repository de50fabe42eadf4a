#include "core/json_writer.h"

#include "core/utf8.h"

namespace vokra {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, char32_t unit) {
    out += "\\u";
    out.push_back(kHex[(unit >> 12) & 0xF]);
    out.push_back(kHex[(unit >> 8) & 0xF]);
    out.push_back(kHex[(unit >> 4) & 0xF]);
    out.push_back(kHex[unit & 0xF]);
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
        const char32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + (v >> 10));
        append_u_escape(out, 0xDC00 + (v & 0x3FF));
    }
}

constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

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
        default:
            // null, booleans, numbers (nlohmann writes floats in their shortest round-trip form)
            // and binary values, which hold no text to escape.
            out += value.dump();
    }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text, JsonEscape escape) {
    out.push_back('"');
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Copy the longest run of plain ASCII at once; the cache file is mostly such runs.
        std::size_t run = pos;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c >= 0x80 || needs_escape(c)) break;
            ++run;
        }
        out.append(text, pos, run - pos);
        pos = run;
        if (pos == text.size()) break;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            append_ascii_escape(out, c);
            ++pos;
        } else {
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

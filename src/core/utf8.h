#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t cp);

// Decodes one code point at `pos` of a UTF-8 text, advancing `pos`. Ill-formed input yields
// U+FFFD for one byte, so every byte is consumed and the loop always ends.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Decodes the whole text strictly as RFC 3629 defines UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). Nothing when the bytes are not UTF-8.
std::optional<std::u32string> decode_utf8_strict(std::string_view bytes);

// The first `count` code points of a text, whole.
std::string first_code_points(std::string_view text, std::size_t count);

std::u32string to_u32(std::string_view text);
std::string to_utf8(std::u32string_view text);

// Reads every byte as the character of the same number (ISO-8859-1).
std::string latin1_to_utf8(std::string_view bytes);

// ASCII letters to lower case, every other byte unchanged: for names that the protocols and
// HTML compare without regard to ASCII case, whatever the process's locale.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ascii_lower(std::string_view text);

}  // namespace vokra

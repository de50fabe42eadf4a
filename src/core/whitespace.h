#pragma once

#include <string>
#include <string_view>

namespace vokra {

// The white-space set of the whole system (not isspace, not u_isspace).
constexpr bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F) || c == 0x20 || c == 0x85 ||
           c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Trimming of UTF-8 text by that set.
std::string_view trim(std::string_view text);
std::string_view rtrim(std::string_view text);
std::string_view ltrim(std::string_view text);
bool is_blank(std::string_view text);

std::u32string_view trim(std::u32string_view text);
std::u32string_view rtrim(std::u32string_view text);

}  // namespace vokra

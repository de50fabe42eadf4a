#include "core/whitespace.h"

#include "core/utf8.h"

namespace vokra {

std::string_view ltrim(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_white_space(next_code_point(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view rtrim(std::string_view text) {
    // Walk forward so that multi-byte characters are decoded whole; remember the last non-blank end.
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (!is_white_space(next_code_point(text, pos))) end = pos;
    }
    return text.substr(0, end);
}

std::string_view trim(std::string_view text) { return rtrim(ltrim(text)); }

bool is_blank(std::string_view text) { return ltrim(text).empty(); }

std::u32string_view rtrim(std::u32string_view text) {
    std::size_t end = text.size();
    while (end > 0 && is_white_space(text[end - 1])) --end;
    return text.substr(0, end);
}

std::u32string_view trim(std::u32string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && is_white_space(text[begin])) ++begin;
    return rtrim(text.substr(begin));
}

}  // namespace vokra

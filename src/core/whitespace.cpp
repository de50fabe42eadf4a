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
    // Backwards, one character at a time. Forward decoding has a boundary before every byte that
    // is not a continuation byte, so the last character starts at the last such byte; if the
    // bytes from there do not decode to exactly one character, the last one is a stray byte.
    const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && continuation(start)) --start;
        std::size_t pos = start;
        if (!is_white_space(next_code_point(text, pos)) || pos != end) break;
        end = start;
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

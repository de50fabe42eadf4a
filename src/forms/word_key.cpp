#include "forms/word_key.h"

#include "core/utf8.h"
#include "core/whitespace.h"
#include "forms/cyrillic_letter.h"

namespace vokra {

namespace {

constexpr char32_t STRESS_MARK = 0x0301;
constexpr char32_t MODIFIER_APOSTROPHE = 0x02BC;
constexpr char32_t RIGHT_QUOTE = 0x2019;

}  // namespace

std::optional<std::string> word_key(std::string_view word) {
    // Checked before decoding so that a huge paste costs nothing: a kept character takes at most
    // 3 bytes and a stress mark after it 2 more, and the rest leaves room for white space.
    if (word.size() > MAX_ANALYSED_LENGTH * 6 + 64) return std::nullopt;
    const auto decoded = decode_utf8_strict(word);
    if (!decoded) return std::nullopt;
    const std::u32string_view text = trim(std::u32string_view(*decoded));

    std::u32string key;
    bool has_letter = false;
    for (const char32_t c : text) {
        if (c == STRESS_MARK) continue;
        if (c == MODIFIER_APOSTROPHE || c == RIGHT_QUOTE || c == U'\'') {
            key += U'\'';
        } else if (c == U'-') {
            key += c;
        } else if (is_cyrillic_letter(c)) {
            key += c;
            has_letter = true;
        } else {
            return std::nullopt;
        }
        if (key.size() > MAX_ANALYSED_LENGTH) return std::nullopt;
    }
    if (!has_letter) return std::nullopt;
    return to_utf8(key);
}

}  // namespace vokra

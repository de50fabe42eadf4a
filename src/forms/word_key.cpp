#include "forms/word_key.h"

#include "core/utf8.h"
#include "core/whitespace.h"
#include "core/word_chars.h"

namespace vokra {

std::optional<std::string> word_key(std::string_view word) {
    // Checked before decoding so that a huge paste costs nothing: a kept character takes at most
    // 3 bytes and a stress mark after it 2 more, and the rest leaves room for white space.
    if (word.size() > MAX_ANALYSED_LENGTH * 6 + 64) return std::nullopt;
    const auto decoded = decode_utf8_strict(word);
    if (!decoded) return std::nullopt;
    std::u32string_view text = trim(std::u32string_view(*decoded));
    // At the word's ends they are quotes, as in ‘слово’.
    while (!text.empty() && is_apostrophe(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_apostrophe(text.back())) text.remove_suffix(1);

    std::u32string key;
    bool has_letter = false;
    for (const char32_t c : text) {
        if (c == STRESS_MARK) continue;
        if (is_apostrophe(c)) {
            key += KEY_APOSTROPHE;
        } else if (c == U'-') {
            key += c;
        } else if (is_word_letter(c)) {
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

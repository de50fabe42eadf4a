#include "reading/pasted_text.h"

#include <algorithm>

#include "core/utf8.h"
#include "core/whitespace.h"

namespace vokra {

namespace {

// A cut inside a word moves back to the white space before it, unless the word is longer.
constexpr std::size_t WORD_BOUNDARY_REACH = 64;

constexpr bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Decodes one character; nothing when the bytes at `pos` are no well-formed UTF-8.
std::optional<char32_t> next_strict(std::string_view bytes, std::size_t& pos) {
    const std::size_t from = pos;
    const char32_t c = next_code_point(bytes, pos);
    // A well-formed U+FFFD takes three bytes; an ill-formed byte comes back as U+FFFD alone.
    if (c == 0xFFFD && pos - from == 1) return std::nullopt;
    return c;
}

}  // namespace

std::optional<PastedText> take_pasted_text(std::string_view bytes, std::size_t max_characters) {
    PastedText taken;
    taken.text.reserve(std::min(bytes.size(), max_characters * 4));
    std::size_t characters = 0;
    std::size_t after_space = 0;  // the kept text's end after its last white space
    std::size_t characters_at_space = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t from = pos;
        const auto c = next_strict(bytes, pos);
        if (!c) return std::nullopt;
        if (taken.cut) continue;  // the rest is only checked
        if (*c == U'\r') {
            if (pos < bytes.size() && bytes[pos] == '\n') continue;
        } else if (is_control(*c) && *c != U'\n' && *c != U'\t') {
            continue;
        }
        if (characters == max_characters) {
            taken.cut = true;
            const bool inside_word = !is_white_space(*c) && after_space != taken.text.size();
            if (inside_word && after_space > 0 && characters - characters_at_space <= WORD_BOUNDARY_REACH) {
                taken.text.resize(after_space);
            }
            continue;
        }
        if (*c == U'\r') {
            taken.text += '\n';
        } else {
            taken.text.append(bytes.substr(from, pos - from));
        }
        ++characters;
        if (is_white_space(*c)) {
            after_space = taken.text.size();
            characters_at_space = characters;
        }
    }
    return taken;
}

}  // namespace vokra

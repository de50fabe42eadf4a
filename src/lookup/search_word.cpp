#include "lookup/search_word.h"

#include "core/whitespace.h"

namespace vokra {

namespace {

// U+0301 COMBINING ACUTE ACCENT in UTF-8; 0xCC only ever begins a sequence, so the pair never
// matches inside another character.
constexpr std::string_view kStressMark = "\xCC\x81";

}  // namespace

std::string search_word(std::string_view typed) {
    std::string word;
    word.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        if (typed.substr(i, kStressMark.size()) == kStressMark) {
            i += kStressMark.size();
            continue;
        }
        word += typed[i++];
    }
    return std::string(trim(word));
}

}  // namespace vokra

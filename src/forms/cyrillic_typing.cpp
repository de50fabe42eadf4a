#include "forms/cyrillic_typing.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "forms/cyrillic_typing_table.h"

namespace vokra {

namespace {

constexpr std::size_t LONGEST_GROUP =
    std::max_element(CYRILLIC_TYPING_TABLE.begin(), CYRILLIC_TYPING_TABLE.end(),
                     [](const TypingEntry& a, const TypingEntry& b) { return a.latin.size() < b.latin.size(); })
        ->latin.size();

constexpr char32_t lower_key(char32_t key) { return key >= U'A' && key <= U'Z' ? key - U'A' + U'a' : key; }

// The table's letter for exactly these keys, or 0.
char32_t letter_for(std::u32string_view keys) {
    for (const auto& entry : CYRILLIC_TYPING_TABLE) {
        if (entry.latin.size() != keys.size()) continue;
        if (std::equal(keys.begin(), keys.end(), entry.latin.begin(),
                       [](char32_t key, char latin) { return lower_key(key) == static_cast<char32_t>(latin); })) {
            return entry.cyrillic;
        }
    }
    return 0;
}

}  // namespace

bool CyrillicTyping::is_table_key(char32_t key) { return letter_for(std::u32string_view(&key, 1)) != 0; }

std::optional<TypingEdit> CyrillicTyping::type(char32_t key) {
    if (!is_table_key(key)) {
        reset();
        return std::nullopt;
    }
    keys_ += key;
    return resegment();
}

std::optional<TypingEdit> CyrillicTyping::backspace() {
    if (keys_.empty()) return std::nullopt;
    keys_.pop_back();
    return resegment();
}

void CyrillicTyping::reset() {
    keys_.clear();
    groups_.clear();
}

CyrillicTyping::Group CyrillicTyping::match_at(std::size_t start) const {
    const std::size_t longest = std::min(LONGEST_GROUP, keys_.size() - start);
    const std::u32string_view keys(keys_);
    for (std::size_t length = longest; length > 0; --length) {
        char32_t letter = letter_for(keys.substr(start, length));
        if (letter == 0) continue;
        // The group's first key decides its case: "Sh" and "SH" are "Ш".
        if (keys_[start] >= U'A' && keys_[start] <= U'Z') letter = static_cast<char32_t>(u_toupper(static_cast<UChar32>(letter)));
        return {start, length, letter};
    }
    return {start, 1, keys_[start]};  // unreachable: every key of the run is a group of its own
}

// Only groups that start within the longest group's reach of the end can read differently after
// a key was added or taken back; the others keep their letters.
TypingEdit CyrillicTyping::resegment() {
    const std::size_t end = keys_.size();
    auto first_open = std::find_if(groups_.begin(), groups_.end(),
                                   [&](const Group& g) { return g.start + LONGEST_GROUP >= end; });
    std::size_t pos = first_open != groups_.end() ? first_open->start
                      : groups_.empty()           ? 0
                                                  : groups_.back().start + groups_.back().length;
    std::u32string before;
    for (auto it = first_open; it != groups_.end(); ++it) before += it->letter;
    groups_.erase(first_open, groups_.end());

    std::u32string after;
    while (pos < end) {
        const Group group = match_at(pos);
        groups_.push_back(group);
        after += group.letter;
        pos += group.length;
    }

    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    const auto same = static_cast<std::size_t>(differ.first - before.begin());
    return {before.size() - same, to_utf8(std::u32string_view(after).substr(same))};
}

std::string latin_to_cyrillic(std::string_view latin) {
    CyrillicTyping typing;
    std::u32string text;
    std::size_t pos = 0;
    while (pos < latin.size()) {
        const char32_t key = next_code_point(latin, pos);
        if (const auto edit = typing.type(key)) {
            text.resize(text.size() - edit->erase);
            text += to_u32(edit->insert);
        } else {
            text += key;
        }
    }
    return to_utf8(text);
}

}  // namespace vokra

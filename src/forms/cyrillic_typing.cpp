#include "forms/cyrillic_typing.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "core/word_chars.h"
#include "forms/cyrillic_typing_table.h"

namespace vokra {

namespace {

constexpr std::size_t LONGEST_GROUP =
    std::max_element(CYRILLIC_TYPING_TABLE.begin(), CYRILLIC_TYPING_TABLE.end(),
                     [](const TypingEntry& a, const TypingEntry& b) { return a.latin.size() < b.latin.size(); })
        ->latin.size();

constexpr char32_t lower_key(char32_t key) { return key >= U'A' && key <= U'Z' ? key - U'A' + U'a' : key; }

constexpr bool is_capital_key(char32_t key) { return key >= U'A' && key <= U'Z'; }

char32_t upper(char32_t letter) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(letter))); }

// The table's letters for exactly these keys; empty for none.
std::u32string_view letters_for(std::u32string_view keys) {
    for (const auto& entry : CYRILLIC_TYPING_TABLE) {
        if (entry.latin.size() != keys.size()) continue;
        if (std::equal(keys.begin(), keys.end(), entry.latin.begin(),
                       [](char32_t key, char latin) { return lower_key(key) == static_cast<char32_t>(latin); })) {
            return entry.cyrillic;
        }
    }
    return {};
}

// The group's first key decides its first letter's case ("Sh" and "SH" are "Ш", "sH" is "ш");
// a group typed all in capitals, as with Caps Lock, is all capitals ("ZGH" is "ЗГ", "Zgh" "Зг").
std::u32string cased(std::u32string_view letters, std::u32string_view keys) {
    std::u32string out(letters);
    if (!is_capital_key(keys.front())) return out;
    const bool all_capitals = std::all_of(keys.begin(), keys.end(), [](char32_t key) {
        return is_capital_key(key) || key < U'a' || key > U'z';  // keys without case, such as ', count as either
    });
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || all_capitals) out[i] = upper(out[i]);
    }
    return out;
}

// A lone ' before я, ю, є or ї is the apostrophe, as in "м'ясо" and "п'ять"; elsewhere it is ь.
constexpr bool takes_apostrophe_before(char32_t letter) {
    return std::u32string_view(U"яюєїЯЮЄЇ").find(letter) != std::u32string_view::npos;
}

}  // namespace

bool CyrillicTyping::is_table_key(char32_t key) { return !letters_for(std::u32string_view(&key, 1)).empty(); }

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
        const std::u32string_view group_keys = keys.substr(start, length);
        const std::u32string_view letters = letters_for(group_keys);
        if (!letters.empty()) return {start, length, cased(letters, group_keys)};
    }
    return {start, 1, std::u32string(1, keys_[start])};  // unreachable: every key of the run is a group of its own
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
    const auto open = static_cast<std::size_t>(first_open - groups_.begin());
    std::u32string before;
    for (auto it = first_open; it != groups_.end(); ++it) before += it->letters;
    groups_.erase(first_open, groups_.end());

    while (pos < end) {
        groups_.push_back(match_at(pos));
        pos += groups_.back().length;
    }
    // A closed group's follower has all its keys, so only open groups can change to the apostrophe.
    for (std::size_t i = open; i + 1 < groups_.size(); ++i) {
        if (keys_.compare(groups_[i].start, groups_[i].length, U"'") == 0 &&
            takes_apostrophe_before(groups_[i + 1].letters.front())) {
            groups_[i].letters = std::u32string(1, MODIFIER_APOSTROPHE);
        }
    }
    std::u32string after;
    for (std::size_t i = open; i < groups_.size(); ++i) after += groups_[i].letters;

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

#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vokra {

struct Abbreviation {
    std::string_view key;  // compared exactly, with case; never ends with "."
    std::string_view ja;
};

// Grammar and usage labels, answered from this table instead of a translation engine.
inline constexpr std::array<Abbreviation, 33> ABBREV{{
    {"n", "名"},      {"v", "動"},        {"vt", "他動"},   {"vi", "自動"},   {"adj", "形"},
    {"adv", "副"},    {"prep", "前"},     {"conj", "接"},   {"pron", "代"},   {"int", "間"},
    {"interj", "間"}, {"num", "数"},      {"pl", "複"},     {"sing", "単"},   {"sg", "単"},
    {"e.g", "例"},    {"etc", "など"},    {"smb", "人"},    {"smth", "物事"}, {"sb", "人"},
    {"sth", "物事"},  {"fig", "比喩"},    {"colloq", "口語"}, {"coll", "口語"}, {"obs", "古"},
    {"arch", "古"},   {"lit", "文語"},    {"usu", "通常"},  {"esp", "特に"},  {"Am", "米"},
    {"Br", "英"},     {"US", "米"},       {"UK", "英"},
}};

// Keys that are labels even without a final ".".
inline constexpr std::array<std::string_view, 9> PEEL{"n", "v", "pl", "sg", "vi", "vt", "adj", "adv", "sing"};

inline constexpr std::size_t LONGEST_ABBREV = [] {
    std::size_t longest = 0;
    for (const Abbreviation& a : ABBREV) longest = a.key.size() > longest ? a.key.size() : longest;
    return longest;
}();

// The Japanese text of the table's entry for `key`.
constexpr std::optional<std::string_view> find_abbrev(std::string_view key) {
    if (key.size() > LONGEST_ABBREV) return std::nullopt;
    for (const Abbreviation& a : ABBREV) {
        // The first letter settles most comparisons without a call to memcmp.
        if (a.key.size() == key.size() && a.key[0] == key[0] && a.key == key) return a.ja;
    }
    return std::nullopt;
}

static_assert([] {
    for (std::string_view key : PEEL) {
        if (!find_abbrev(key)) return false;
    }
    for (const Abbreviation& a : ABBREV) {
        if (a.key.ends_with('.')) return false;
    }
    return true;
}(), "PEEL keys are ABBREV keys, and no key ends with a dot");

// `text` without all of its final "." characters.
constexpr std::string_view without_final_dots(std::string_view text) {
    while (text.ends_with('.')) text.remove_suffix(1);
    return text;
}

}  // namespace vokra

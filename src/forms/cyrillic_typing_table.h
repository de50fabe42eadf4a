#pragma once

#include <array>
#include <string_view>

namespace vokra {

// One group of Latin keys and the Ukrainian letters it is typed as, in lower case: one letter, or
// two for a pair that another group would otherwise take ("zgh" is "зг", where "zh" is "ж", as in
// the official romanisation). A group typed with a capital first key starts with a capital; one
// typed all in capitals (Caps Lock) is all capitals.
struct TypingEntry {
    std::string_view latin;
    std::u32string_view cyrillic;
};

// The common phonetic scheme. Every key of a longer group is a group of its own as well, so each
// key in the table is typed at once and may be rewritten while its group can still grow.
inline constexpr auto CYRILLIC_TYPING_TABLE = std::to_array<TypingEntry>({
    {"a", U"а"},   {"b", U"б"},   {"v", U"в"},   {"h", U"г"},   {"g", U"ґ"},    {"d", U"д"},
    {"e", U"е"},   {"z", U"з"},   {"y", U"и"},   {"i", U"і"},   {"j", U"й"},    {"k", U"к"},
    {"l", U"л"},   {"m", U"м"},   {"n", U"н"},   {"o", U"о"},   {"p", U"п"},    {"r", U"р"},
    {"s", U"с"},   {"t", U"т"},   {"u", U"у"},   {"f", U"ф"},   {"x", U"х"},    {"c", U"ц"},
    {"ye", U"є"},  {"je", U"є"},  {"yi", U"ї"},  {"ji", U"ї"},  {"yu", U"ю"},   {"ju", U"ю"},
    {"ya", U"я"},  {"ja", U"я"},  {"zh", U"ж"},  {"kh", U"х"},  {"ch", U"ч"},   {"sh", U"ш"},
    {"shch", U"щ"}, {"zgh", U"зг"},
    {"'", U"ь"},   {"''", U"ʼ"},
});

}  // namespace vokra

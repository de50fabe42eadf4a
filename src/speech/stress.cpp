/*
 * Moves the primary stress of one word's phonemes to the vowels that the page marked. The string
 * is cut into groups, the vowel groups are paired with the spelling's vowel letters counting from
 * the end, and the marks and vowel symbols of the paired groups are rewritten before the groups
 * are joined again. No state outlives a call.
 */
#include "speech/stress.h"

#include <algorithm>

#include "speech/spoken_text.h"

namespace vokra {
namespace {

constexpr char primary = '\'';
constexpr char secondary = ',';

struct Group {
    char before = 0;      // the separator in front: 0 at the start, '|' or ' '
    std::string marks;    // stress marks in front of the phoneme
    std::string phoneme;
};

// Empty groups are dropped, so of several separators in a row only the last is kept, as the next
// group's `before`. A stress sign counts as a mark only ahead of the phoneme; later in the group
// it stays part of the phoneme.
std::vector<Group> split_groups(std::string_view text) {
    std::vector<Group> groups;
    Group current;
    auto flush = [&](char next_before) {
        if (!current.phoneme.empty() || !current.marks.empty()) groups.push_back(current);
        current = Group{};
        current.before = next_before;
    };
    for (char c : text) {
        if (c == phoneme_separator || c == ' ') flush(c);
        else if ((c == primary || c == secondary) && current.phoneme.empty()) current.marks += c;
        else current.phoneme += c;
    }
    flush(0);
    return groups;
}

std::string join(const std::vector<Group>& groups) {
    std::string out;
    for (const auto& g : groups) {
        if (!out.empty()) out += g.before ? g.before : phoneme_separator;
        out += g.marks;
        out += g.phoneme;
    }
    return out;
}

// Ї and Ґ come back unchanged, which does no harm: only о, а and е are compared with the result.
char32_t lower(char32_t c) {
    if (c >= U'А' && c <= U'Я') return c + (U'а' - U'А');
    if (c == U'Є') return U'є';
    if (c == U'І') return U'і';
    return c;
}

std::string stressed_form(char32_t letter, const std::string& phoneme) {
    const char32_t l = lower(letter);
    if (l == U'о' && phoneme == "V") return "o";
    if (l == U'а' && phoneme == "a") return "A";
    if (l == U'е' && phoneme == "i") return "e";
    return phoneme;
}

std::string unstressed_form(char32_t letter, const std::string& phoneme) {
    const char32_t l = lower(letter);
    if (l == U'о' && phoneme == "o") return "V";
    if (l == U'а' && phoneme == "A") return "a";
    if (l == U'е' && (phoneme == "e" || phoneme == "E")) return "i";
    return phoneme;
}

}  // namespace

bool is_vowel_group(std::string_view group) {
    while (!group.empty() && (group.front() == primary || group.front() == secondary)) group.remove_prefix(1);
    if (group == "@-") return false;
    return group.find_first_of("aeiouAEIOUVy@03") != std::string_view::npos;
}

std::optional<std::string> place_stress(std::string_view separated_phonemes, std::u32string_view letters,
                                        const std::vector<std::size_t>& marked_vowels) {
    std::vector<Group> groups = split_groups(separated_phonemes);
    std::vector<std::size_t> vowel_groups;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (is_vowel_group(groups[i].phoneme)) vowel_groups.push_back(i);
    std::vector<char32_t> vowel_letters;
    for (char32_t c : letters)
        if (is_ukrainian_vowel(c)) vowel_letters.push_back(c);
    // With fewer vowel groups than vowel letters some letter would have no partner.
    if (vowel_groups.size() < vowel_letters.size()) return std::nullopt;
    // Three vowel groups for two vowel letters give offset 1: letter 0 pairs with vowel group 1,
    // letter 1 with vowel group 2.
    const std::size_t offset = vowel_groups.size() - vowel_letters.size();

    for (std::size_t v = 0; v < vowel_letters.size(); ++v) {
        Group& g = groups[vowel_groups[v + offset]];
        const bool marked = std::find(marked_vowels.begin(), marked_vowels.end(), v) != marked_vowels.end();
        const bool was_primary = g.marks.find(primary) != std::string::npos;
        // In "p|V|m|'i|l|k|a" for помилка with vowel 0 marked, V becomes 'o and 'i becomes i,
        // giving "p|'o|m|i|l|k|a". An unmarked vowel without a primary stress keeps its secondary
        // mark and its symbol.
        if (marked) {
            g.marks = std::string(1, primary);
            g.phoneme = stressed_form(vowel_letters[v], g.phoneme);
        } else if (was_primary) {
            g.marks.clear();
            g.phoneme = unstressed_form(vowel_letters[v], g.phoneme);
        }
    }
    // Groups before the matched ones are espeak's spelled letters: they lose a primary stress too.
    for (std::size_t i = 0; i < offset; ++i) {
        Group& g = groups[vowel_groups[i]];
        // A secondary stress and the phoneme itself stay.
        std::erase(g.marks, primary);
    }
    return join(groups);
}

std::string without_separators(std::string_view separated_phonemes) {
    std::string out;
    for (char c : separated_phonemes)
        if (c != phoneme_separator) out += c;
    return out;
}

}  // namespace vokra

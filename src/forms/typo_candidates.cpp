/*
 * Builds the spellings that a mistyped word may have been meant as, by splicing letters at each of
 * its positions. The work is done on code points, so that a position is a letter and not a byte of
 * UTF-8, and each variant is encoded as it is kept. The learner's set is checked for repeats as it
 * grows; the one-edit set is not.
 */
#include "forms/typo_candidates.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/utf8.h"
#include "core/word_chars.h"

namespace vokra {

namespace {

// The letters of keys, the key's apostrophe (KEY_APOSTROPHE) among them.
constexpr std::u32string_view ALPHABET = U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя'";
constexpr std::u32string_view IOTATED = U"яюєї";

constexpr std::array<std::pair<char32_t, std::u32string_view>, 8> CONFUSED = {{
    {U'и', U"іії"}, {U'і', U"иї"}, {U'ї', U"иі"}, {U'е', U"є"},
    {U'є', U"е"},   {U'г', U"ґ"},  {U'ґ', U"г"},  {U'ш', U"щ"},
}};

std::u32string_view confused_with(char32_t c) {
    // щ has no row in CONFUSED, so the way back from ш → щ is answered here.
    if (c == U'щ') return U"ш";
    for (const auto& [letter, others] : CONFUSED) {
        if (letter == c) return others;
    }
    return {};
}

void add(std::vector<std::string>& out, const std::u32string& variant, std::u32string_view word) {
    if (variant == word) return;
    std::string text = to_utf8(variant);
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
}

// Takes out `length` letters at `i` and puts `by` in their place: length 0 inserts, an empty `by`
// deletes. i + length must not pass the word's end, or substr throws.
std::u32string replaced(std::u32string_view word, std::size_t i, std::size_t length, std::u32string_view by) {
    std::u32string out(word.substr(0, i));
    out += by;
    out += word.substr(i + length);
    return out;
}

}  // namespace

std::vector<std::string> learner_variants(std::string_view text) {
    const std::u32string word = to_u32(text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        for (const char32_t other : confused_with(word[i])) add(out, replaced(word, i, 1, {&other, 1}), word);
        if (word[i] == U'ь') add(out, replaced(word, i, 1, {}), word);
        if (i > 0 && word[i - 1] != U'ь' && word[i] != U'ь') add(out, replaced(word, i, 0, U"ь"), word);
        // In "мясо" the я at 1 follows м, which gives "м'ясо"; in "м'ясо" nothing is added.
        if (i > 0 && IOTATED.find(word[i]) != std::u32string_view::npos && word[i - 1] != KEY_APOSTROPHE) {
            add(out, replaced(word, i, 0, {&KEY_APOSTROPHE, 1}), word);
        }
    }
    // The loop inserts only before a letter, so a ь at the end needs its own step.
    if (!word.empty() && word.back() != U'ь') add(out, word + U'ь', word);
    return out;
}

std::vector<std::string> one_edit_variants(std::string_view text) {
    const std::u32string word = to_u32(text);
    std::vector<std::string> out;
    // Hundreds of variants: repeats are left for the caller, who keeps only known words.
    const auto put = [&](const std::u32string& variant) {
        if (variant != word) out.push_back(to_utf8(variant));
    };
    // Runs one past the last letter, so that a letter is also put in at the end; the other edits
    // need a letter at i.
    for (std::size_t i = 0; i <= word.size(); ++i) {
        if (i < word.size()) put(replaced(word, i, 1, {}));
        if (i + 1 < word.size()) put(replaced(word, i, 2, std::u32string{word[i + 1], word[i]}));
        for (const char32_t c : ALPHABET) {
            put(replaced(word, i, 0, {&c, 1}));
            if (i < word.size()) put(replaced(word, i, 1, {&c, 1}));
        }
    }
    return out;
}

}  // namespace vokra

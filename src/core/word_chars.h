#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vokra {

// What a Ukrainian word is made of, for every part that reads, keys, speaks or searches words:
// Cyrillic letters, the marks on them (the stress mark above all), and between its letters
// apostrophes and hyphens.

// The apostrophe that words are keyed by: Hunspell's Ukrainian dictionary writes "м'ясо".
inline constexpr char32_t KEY_APOSTROPHE = U'\'';
// The one Ukrainian orthography prefers, which Latin keys typed as Ukrainian letters give.
inline constexpr char32_t MODIFIER_APOSTROPHE = U'\u02BC';
inline constexpr char32_t STRESS_MARK = U'\u0301';

// A letter of the Cyrillic script, in any of its blocks (Unicode 15). The test of the common
// block comes first and costs two comparisons, since segmentation asks it of every character.
constexpr bool is_word_letter(char32_t c) {
    if (c < 0x0400) return false;
    if (c <= 0x052F) return c < 0x0482 || c > 0x0489;  // ҂ and the Cyrillic combining marks
    if (c < 0x1C80) return false;
    if (c <= 0x1C88) return true;
    if (c == 0x1D2B || c == 0x1D78) return true;
    if (c >= 0xA640 && c <= 0xA69D) return c <= 0xA66E || c == 0xA67F || c >= 0xA680;
    return c >= 0x1E030 && c <= 0x1E06D;
}

// A mark that combines with the letter before it: the stress mark, the diaeresis of a decomposed
// "ї", the breve of a decomposed "й", and the marks of the Cyrillic blocks.
constexpr bool is_word_mark(char32_t c) {
    if (c < 0x0300) return false;
    if (c <= 0x036F) return true;
    if (c < 0x0483) return false;
    if (c <= 0x0489) return true;
    return (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA66F && c <= 0xA672) ||
           (c >= 0xA674 && c <= 0xA67D) || c == 0xA69E || c == 0xA69F || (c >= 0xFE20 && c <= 0xFE2F) ||
           c == 0x1E08F;
}

// The stress mark, and the acute tone mark that is canonically the same.
constexpr bool is_stress_mark(char32_t c) { return c == STRESS_MARK || c == U'\u0341'; }

// What running text and keyboards write for the apostrophe: ' ’ ʼ ‘ ` ´. Between two letters it is
// the apostrophe; at a word's ends ‘ and ’ are quotes.
inline constexpr std::u32string_view APOSTROPHES = U"'\u2019\u02BC\u2018`\u00B4";
constexpr bool is_apostrophe(char32_t c) {
    for (const char32_t apostrophe : APOSTROPHES) {
        if (c == apostrophe) return true;
    }
    return false;
}

// The hyphen of "будь-який", as typed and as typeset.
constexpr bool is_word_hyphen(char32_t c) { return c == U'-' || c == U'\u2010' || c == U'\u2011'; }

// Anything that can stand in a word, before it is known whether it stands between letters.
constexpr bool is_word_char(char32_t c) {
    // Most characters of a dictionary page are ASCII: segmentation asks about each one.
    if (c < 0x80) return c == U'\'' || c == U'`' || c == U'-';
    return is_word_letter(c) || is_word_mark(c) || is_apostrophe(c) || is_word_hyphen(c);
}

// Where a text ends: with the words at its ends, or possibly inside them, as the start of a word
// being typed or a piece of one searched for.
enum class Ends { Word, Fragment };

// The text with every apostrophe that stands between two letters of a word (marks may follow the
// first) written `to`; everything else, ill-formed bytes too, byte for byte as it was.
std::string fold_apostrophes(std::string_view text, char32_t to, Ends ends = Ends::Word);

// A word of a text: [begin, end) in bytes of its UTF-8.
struct WordRun {
    std::size_t begin;
    std::size_t end;

    bool operator==(const WordRun&) const = default;
};

// The words of a text in order: letters with their marks, joined by an apostrophe or hyphen that
// stands between two letters. An apostrophe or hyphen at either end, a mark before any letter,
// digits, Latin and punctuation belong to no word. Ill-formed bytes end a word.
std::vector<WordRun> word_runs(std::string_view text);

}  // namespace vokra

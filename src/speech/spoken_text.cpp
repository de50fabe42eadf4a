#include "speech/spoken_text.h"

#include <algorithm>

#include "core/utf8.h"
#include "core/word_chars.h"

namespace vokra {
namespace {

bool is_ukrainian_letter(char32_t c) {
    // а–я and А–Я without the Russian-only ъ ы э, plus є і ї ґ.
    if ((c >= U'а' && c <= U'я') || (c >= U'А' && c <= U'Я'))
        return c != U'ъ' && c != U'ы' && c != U'э' && c != U'Ъ' && c != U'Ы' && c != U'Э';
    return c == U'є' || c == U'і' || c == U'ї' || c == U'ґ' || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ';
}

// What may stand inside a Cyrillic word; a change between these and anything else ends a word.
// A broken byte (read as U+FFFD) stays inside, so that the word it breaks is left out whole.
bool is_word_part(char32_t c) { return is_word_char(c) || c == U'\uFFFD'; }

// Punctuation that espeak turns into a pause with its intonation; 0 for none.
char pause_of(char32_t c) {
    switch (c) {
    case U',': case U';': case U':': case U'\u2013': case U'\u2014': case U'\u3001': return ',';
    case U'.': case U'\u2026': case U'\n': case U'\u3002': return '.';
    case U'?': case U'\uFF1F': return '?';
    case U'!': case U'\uFF01': return '!';
    default: return 0;
    }
}

// A stronger pause wins over a weaker one between the same two words.
char stronger(char a, char b) {
    auto rank = [](char c) { return c == ' ' ? 0 : c == ',' ? 1 : 2; };
    return rank(b) > rank(a) ? b : a;
}

// Letters written as a base letter and a combining mark become the one letter.
char32_t composed(char32_t base, char32_t mark) {
    if (mark == U'\u0306' && base == U'и') return U'й';
    if (mark == U'\u0306' && base == U'И') return U'Й';
    if (mark == U'\u0308' && base == U'і') return U'ї';
    if (mark == U'\u0308' && base == U'І') return U'Ї';
    if (mark == U'\u0308' && base == U'е') return U'ё';
    if (mark == U'\u0308' && base == U'Е') return U'Ё';
    return 0;
}

bool is_upper(char32_t c) { return (c >= U'А' && c <= U'Я') || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ'; }

char32_t to_lower(char32_t c) {
    if (c >= U'А' && c <= U'Я') return c + (U'а' - U'А');
    switch (c) {
    case U'Є': return U'є';
    case U'І': return U'і';
    case U'Ї': return U'ї';
    case U'Ґ': return U'ґ';
    default: return c;
    }
}

// espeak reads "з'їсти" or "б'єшся" as a spelled letter and a word, and drops the "й" of "ї" and
// of a word's first "є" ("Європа"). The apostrophe's sound is a "й" before the vowel, "ї" is
// always "йі", and "є" is "йе" where no consonant comes before it: all are written out so.
void append_spelled(std::u32string& out, char32_t c, bool after_apostrophe) {
    const bool after_consonant = !out.empty() && !is_ukrainian_vowel(out.back()) && !after_apostrophe;
    const char32_t yot = is_upper(c) ? U'Й' : U'й';
    switch (c) {
    case U'ї': out += U"йі"; return;
    case U'Ї': out += U"ЙІ"; return;
    default: break;
    }
    if (after_apostrophe) {
        switch (c) {
        case U'я': case U'Я': out += yot; out += c == U'я' ? U'а' : U'А'; return;
        case U'ю': case U'Ю': out += yot; out += c == U'ю' ? U'у' : U'У'; return;
        default: break;
        }
    }
    if ((c == U'є' || c == U'Є') && !after_consonant) {
        out += yot;
        out += c == U'є' ? U'е' : U'Е';
        return;
    }
    out += c;
}

// One hyphen-free part of a word: its letters with the marks read off. False when it holds
// anything that is not Ukrainian.
bool read_part(std::u32string_view part, SpokenWord& word) {
    std::u32string letters;
    std::size_t vowels = 0;
    bool last_was_vowel = false;
    bool apostrophe = false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        char32_t c = part[i];
        if (is_apostrophe(c)) {
            apostrophe = !letters.empty();
            last_was_vowel = false;
            continue;
        }
        if (is_word_mark(c)) {
            if (is_stress_mark(c)) {
                // A mark after a consonant or on its own says nothing; it is dropped.
                if (last_was_vowel) word.marked_vowels.push_back(vowels - 1);
                last_was_vowel = false;
            }
            continue;
        }
        if (i + 1 < part.size()) {
            if (char32_t one = composed(c, part[i + 1])) {
                c = one;
                ++i;
            }
        }
        if (!is_ukrainian_letter(c)) return false;
        append_spelled(letters, c, apostrophe);
        apostrophe = false;
        last_was_vowel = is_ukrainian_vowel(c);
        if (last_was_vowel) ++vowels;
    }
    if (letters.empty() || letters.size() > max_word_letters) return false;
    // espeak spells a word whose capitals do not follow the usual pattern ("ЙЕвропа"), so only
    // a word all in capitals, which may be an abbreviation, keeps them.
    if (std::any_of(letters.begin(), letters.end(), [](char32_t l) { return is_ukrainian_letter(l) && !is_upper(l); }))
        for (char32_t& l : letters) l = to_lower(l);
    word.letters = std::move(letters);
    word.text = to_utf8(word.letters);
    return true;
}

class WordCollector {
public:
    explicit WordCollector(std::vector<SpokenWord>& out) : out_(out) {}

    bool full() const { return out_.size() >= max_spoken_words; }

    void pause(char p) {
        if (!out_.empty() && out_.back().after != '-') out_.back().after = stronger(out_.back().after, p);
    }

    // A run of Cyrillic letters, apostrophes, hyphens and marks.
    void add_run(std::u32string_view run) {
        std::vector<SpokenWord> parts;
        std::size_t start = 0;
        while (start <= run.size()) {
            std::size_t end = start;
            while (end < run.size() && !is_word_hyphen(run[end])) ++end;
            std::u32string_view part = run.substr(start, end - start);
            if (!part.empty()) {
                SpokenWord word;
                if (!read_part(part, word)) return;  // a word with anything foreign is left out whole
                word.after = '-';
                parts.push_back(std::move(word));
            }
            start = end + 1;
        }
        if (parts.empty()) return;
        parts.back().after = ' ';
        for (auto& part : parts) {
            if (full()) break;
            out_.push_back(std::move(part));
        }
        if (!out_.empty()) out_.back().after = ' ';
    }

private:
    std::vector<SpokenWord>& out_;
};

}  // namespace

bool is_ukrainian_vowel(char32_t c) {
    switch (c) {
    case U'а': case U'е': case U'є': case U'и': case U'і': case U'ї': case U'о': case U'у': case U'ю': case U'я':
    case U'А': case U'Е': case U'Є': case U'И': case U'І': case U'Ї': case U'О': case U'У': case U'Ю': case U'Я':
        return true;
    default:
        return false;
    }
}

std::vector<SpokenWord> spoken_words(std::string_view text) {
    std::vector<SpokenWord> words;
    WordCollector collector(words);
    std::u32string run;
    bool in_brackets = false;
    std::size_t pos = 0;
    while (pos < text.size() && !collector.full()) {
        const char32_t c = next_code_point(text, pos);
        if (in_brackets) {
            // Transcriptions such as "[zɐˈmɔk]" are not read; an unclosed bracket ends with its line.
            if (c == U']' || c == U'\n') in_brackets = false;
            continue;
        }
        if (is_word_part(c)) {
            run += c;
            continue;
        }
        if (!run.empty()) {
            collector.add_run(run);
            run.clear();
        }
        if (c == U'[') in_brackets = true;
        else if (char p = pause_of(c)) collector.pause(p);
    }
    if (!run.empty() && !collector.full()) collector.add_run(run);
    return words;
}

}  // namespace vokra

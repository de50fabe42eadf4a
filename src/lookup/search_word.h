#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vokra {

// The longest word a search takes, in code points: longer text (a whole page selected by
// mistake) is cut before it reaches the site, the history, the completion or the status line.
inline constexpr std::size_t MAX_WORD_CHARS = 1000;

// The status line's notice when a word was cut.
inline constexpr const char* WORD_CUT_NOTICE = "検索語が長すぎるため、先頭の1,000文字で検索します";

struct SearchWord {
    std::string text;
    bool cut = false;  // the text went on past MAX_WORD_CHARS
};

// The word as a search takes it from the word field or a hand-over: without the stress marks
// (U+0301) that a word copied from a result carries on its Cyrillic letters (other marks may come
// between), so that "сло́во" finds what "слово" finds; after any other character the mark stays,
// so that "café" typed with a combining accent stays "café"; white space at either end goes, and what is left is cut to MAX_WORD_CHARS code points, on a
// code point's boundary (an ill-formed byte counts as one). Control characters stay: the site
// gets the word as typed, and the history client writes them out before the store sees them.
SearchWord search_word(std::string_view typed);

}  // namespace vokra

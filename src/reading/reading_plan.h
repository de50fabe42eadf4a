#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/pasted_text.h"
#include "reading/text_span.h"

namespace vokra {

class FormsDictionary;

// One distinct spelling among a text's words.
struct PlannedWord {
    std::string key;                 // reading_key of the spelling
    std::vector<std::string> forms;  // its dictionary forms as the window tries them (forms_to_try)
    // The form a link leads to: the first to try, or the word itself when it has none.
    const std::string& dictionary_form() const { return forms.empty() ? key : forms.front(); }
};

// A stretch of the text: a word (`word` indexes ReadingPlan::words) or anything else.
struct ReadingRun {
    TextSpan span;
    bool is_word = false;
    std::size_t word = 0;
    std::size_t sentence = 0;  // index into ReadingPlan::sentences
};

// A text laid out for reading. The runs follow one another and cover the text; none crosses a
// sentence's end.
struct ReadingPlan {
    std::string text;  // the pasted text as take_pasted_text keeps it; spans are its bytes
    bool cut = false;  // it was longer than MAX_READING_CHARACTERS
    std::vector<ReadingRun> runs;
    std::vector<TextSpan> sentences;
    std::vector<PlannedWord> words;
};

// What the pane shows for a text that could not be planned, or above a cut one.
inline constexpr const char* NOT_UTF8_NOTICE = "貼り付けた文章は UTF-8 ではないため表示できません";
inline constexpr const char* CUT_NOTICE = "文章が長いため、先頭から 50,000 文字までを表示しています";
static_assert(MAX_READING_CHARACTERS == 50'000, "CUT_NOTICE names the limit");

// Nothing when the bytes are not UTF-8 (the pane shows NOT_UTF8_NOTICE). Time linear in the
// text; a "word" longer than any word the dictionary analyses is plain text.
std::optional<ReadingPlan> plan_text(std::string_view bytes, const FormsDictionary& forms);

}  // namespace vokra

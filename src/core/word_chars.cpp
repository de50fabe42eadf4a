#include "core/word_chars.h"

#include "core/utf8.h"

namespace vokra {

namespace {

// One code point of a text with where it lies.
struct Char {
    char32_t c;
    std::size_t begin;
    std::size_t end;
};

// Reads a text one code point at a time, one ahead, so that a joiner can see what follows it.
class CharReader {
public:
    explicit CharReader(std::string_view text) : text_(text) { advance(); }

    bool done() const { return !next_; }
    Char take() {
        const Char c = current_;
        advance();
        return c;
    }
    // Whether a letter follows; `open_end` at the end of the text.
    bool next_is_letter(bool open_end) const { return next_ ? is_word_letter(current_.c) : open_end; }

private:
    void advance() {
        next_ = pos_ < text_.size();
        if (!next_) return;
        const std::size_t begin = pos_;
        const char32_t c = next_code_point(text_, pos_);
        current_ = {c, begin, pos_};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Char current_{0, 0, 0};
    bool next_ = false;
};

// Walks the words of a text: `on_char` sees every code point with whether it is part of a word
// (a letter, a mark after one, or a joiner between two letters). A fragment's ends may lie inside
// words: a letter is taken to stand beyond them.
template <typename OnChar>
void walk_words(std::string_view text, Ends ends, OnChar on_char) {
    const bool open = ends == Ends::Fragment;
    CharReader reader(text);
    bool after_letter = open;  // the last character was a letter or a mark on one
    while (!reader.done()) {
        const Char c = reader.take();
        bool in_word;
        if (is_word_letter(c.c)) {
            in_word = true;
        } else if (is_word_mark(c.c)) {
            in_word = after_letter;
        } else if (is_apostrophe(c.c) || is_word_hyphen(c.c)) {
            in_word = after_letter && reader.next_is_letter(open);
        } else {
            in_word = false;
        }
        after_letter = in_word;
        on_char(c, in_word);
    }
}

}  // namespace

std::string fold_apostrophes(std::string_view text, char32_t to, Ends ends) {
    std::string out;
    out.reserve(text.size());
    walk_words(text, ends, [&](const Char& c, bool in_word) {
        if (in_word && is_apostrophe(c.c)) {
            append_utf8(out, to);
        } else {
            out.append(text, c.begin, c.end - c.begin);
        }
    });
    return out;
}

std::vector<WordRun> word_runs(std::string_view text) {
    std::vector<WordRun> runs;
    bool open = false;
    walk_words(text, Ends::Word, [&](const Char& c, bool in_word) {
        if (!in_word) {
            open = false;
        } else if (open) {
            runs.back().end = c.end;
        } else {
            runs.push_back({c.begin, c.end});
            open = true;
        }
    });
    return runs;
}

}  // namespace vokra

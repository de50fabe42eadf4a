/*
 * Puts stress marks into a sentence by copying them from stored search results. stressed_sentence
 * splits the text into words, fetches the latest stored result for each distinct spelling, and
 * lets stressed_as_in look through its Ukrainian pieces for the same word with a mark. Spellings
 * are compared without marks and case, and the mark travels as a letter number, so the sentence
 * keeps its own letters.
 */
#include "reading/sentence_stress.h"

#include <map>
#include <optional>

#include "core/utf8.h"
#include "core/word_chars.h"
#include "forms/lower_case.h"
#include "history/store.h"

namespace vokra {

namespace {

// The word without its stress marks, in lower case, and the letter (by code point, marks not
// counted) that carries the first mark, if any.
struct Unstressed {
    std::string key;
    std::optional<std::size_t> stressed_letter;
};

// Letters are numbered from 0 without counting marks, so "кі́шка" gives the key "кішка" and letter
// 1. A mark before the first letter is dropped and sets nothing.
Unstressed unstressed(std::string_view word) {
    Unstressed out;
    std::string bare;
    std::size_t letters = 0;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(word, pos);
        if (is_stress_mark(c)) {
            if (!out.stressed_letter && letters > 0) out.stressed_letter = letters - 1;
            continue;
        }
        bare.append(word, start, pos - start);
        ++letters;
    }
    out.key = lower_case(bare);
    return out;
}

// `word` with the stress mark after its code point number `letter`.
std::string with_mark_after(std::string_view word, std::size_t letter) {
    std::string out;
    std::size_t letters = 0;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t start = pos;
        next_code_point(word, pos);
        out.append(word, start, pos - start);
        // A combining mark has to follow its letter. A number past the last letter adds nothing.
        if (letters++ == letter) append_utf8(out, STRESS_MARK);
    }
    return out;
}

}  // namespace

std::string stressed_as_in(std::string_view word, const std::vector<ResultRow>& rows) {
    const Unstressed own = unstressed(word);
    if (own.stressed_letter) return std::string(word);
    for (const ResultRow& row : rows) {
        for (const RowPiece& piece : row.pieces) {
            if (piece.is_ja) continue;
            for (const WordRun& run : word_runs(piece.text)) {
                const Unstressed spelled = unstressed(std::string_view(piece.text).substr(run.begin, run.end - run.begin));
                if (spelled.stressed_letter && spelled.key == own.key) return with_mark_after(word, *spelled.stressed_letter);
            }
        }
    }
    return std::string(word);
}

std::string stressed_sentence(std::string_view sentence, HistoryStore& store) {
    // Case counts here, so "Кішка" and "кішка" cost one read each; std::less<> allows the lookup
    // by string_view without building a string.
    std::map<std::string, std::string, std::less<>> spelled;  // by the word as it stands
    std::string out;
    std::size_t at = 0;
    for (const WordRun& run : word_runs(sentence)) {
        out.append(sentence, at, run.begin - at);
        const std::string_view word = sentence.substr(run.begin, run.end - run.begin);
        auto found = spelled.find(word);
        if (found == spelled.end()) {
            const std::optional<StoredResult> stored = store.latest(word, std::nullopt);
            found = spelled.emplace(std::string(word), stored ? stressed_as_in(word, stored->rows) : std::string(word)).first;
        }
        out += found->second;
        at = run.end;
    }
    // Copies what follows the last word, or the whole sentence when it has no word and `at` is
    // still 0.
    out.append(sentence, at, std::string_view::npos);
    return out;
}

}  // namespace vokra

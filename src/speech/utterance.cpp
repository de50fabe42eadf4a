/*
 * Turns a word list into espeak input and the matching phoneme string. Plain words gather in a run
 * that is phonemised as a whole when a pause, a marked word or the end comes. A marked word whose
 * stress can be placed is written as phoneme input between runs; otherwise it joins the run as
 * text.
 */
#include "speech/utterance.h"

#include <optional>

#include "speech/stress.h"

namespace vokra {
namespace {

// Only what espeak's own phoneme output holds may go inside [[...]]: no bracket, no markup, no
// language switch.
bool safe_phoneme_input(std::string_view phonemes) {
    // One character outside the set rejects the whole string; an empty string is rejected too.
    for (char c : phonemes) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && std::string_view("@:;,'_-|^ ").find(c) == std::string_view::npos) return false;
    }
    return !phonemes.empty();
}

std::optional<std::string> marked_phonemes(const SpokenWord& word, const Phonemiser& phonemise) {
    const std::string separated = phonemise(word.text, phoneme_separator);
    if (!safe_phoneme_input(separated)) return std::nullopt;
    auto placed = place_stress(separated, word.letters, word.marked_vowels);
    // Placing can leave an empty string when the input held separators only, so the result is
    // checked again.
    if (!placed || !safe_phoneme_input(*placed)) return std::nullopt;
    return placed;
}

class UtteranceWriter {
public:
    UtteranceWriter(const Phonemiser& phonemise) : phonemise_(phonemise) {}

    void text(const std::string& word, char after) {
        run_ += word;
        if (after == '-') run_ += '-';
        else run_ += ' ';
        if (after != ' ' && after != '-') pause(after);
    }

    void phonemes(const std::string& separated, char after) {
        // The waiting run goes out first, so that both strings keep the word order.
        flush();
        result_.espeak_input += "[[" + separated + "]]";
        report(without_separators(separated));
        if (after == ' ' || after == '-') result_.espeak_input += ' ';
        else pause(after);
    }

    Utterance finish() {
        flush();
        while (!result_.espeak_input.empty() && result_.espeak_input.back() == ' ') result_.espeak_input.pop_back();
        return std::move(result_);
    }

private:
    void pause(char mark) {
        flush();
        while (!result_.espeak_input.empty() && result_.espeak_input.back() == ' ') result_.espeak_input.pop_back();
        // The space that flush left is gone by now, so "я йду " becomes "я йду, ".
        result_.espeak_input += mark;
        result_.espeak_input += ' ';
    }

    void flush() {
        if (run_.empty()) return;
        while (!run_.empty() && (run_.back() == ' ' || run_.back() == '-')) run_.pop_back();
        // The run is phonemised after its trailing spaces and hyphens are cut; espeak's input gets
        // it even if this returns nothing.
        report(phonemise_(run_, 0));
        result_.espeak_input += run_;
        result_.espeak_input += ' ';
        run_.clear();
    }

    void report(const std::string& phonemes) {
        if (phonemes.empty()) return;
        if (!result_.phonemes.empty()) result_.phonemes += ' ';
        result_.phonemes += phonemes;
    }

    // Held by reference, so the function must outlive the writer.
    const Phonemiser& phonemise_;
    std::string run_;
    Utterance result_;
};

}  // namespace

Utterance build_utterance(const std::vector<SpokenWord>& words, const Phonemiser& phonemise) {
    UtteranceWriter writer(phonemise);
    for (const auto& word : words) {
        std::optional<std::string> marked;
        if (!word.marked_vowels.empty()) marked = marked_phonemes(word, phonemise);
        if (marked) writer.phonemes(*marked, word.after);
        else writer.text(word.text, word.after);
    }
    return writer.finish();
}

}  // namespace vokra

/*
 * Gathers what the history store knows about a plan's words in a single query. Each word asks
 * about its dictionary form and its key, equal texts share one question, and the indices kept in
 * `asked` lead each word back to its answers, so `answers` must stand in the order of the
 * questions.
 */
#include "reading/word_marks.h"

#include <unordered_map>
#include <unordered_set>

namespace vokra {

namespace {

// Each text asked once; gives the index of its answer.
class Questions {
public:
    std::size_t ask(const std::string& text) {
        const auto [found, added] = index_.try_emplace(text, texts_.size());
        if (added) texts_.push_back(text);
        return found->second;
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::string> texts_;
};

}  // namespace

ReadingMarks mark_words(const ReadingPlan& plan, HistoryStore& store) {
    Questions questions;
    std::vector<std::pair<std::size_t, std::size_t>> asked;  // the form's answer, the key's
    for (const PlannedWord& word : plan.words) {
        asked.emplace_back(questions.ask(word.dictionary_form()), questions.ask(word.key));
    }
    const std::vector<WordStanding> answers = store.standings(questions.texts());
    ReadingMarks marks;
    // Holds question numbers, so spellings that share a dictionary form count once: with nothing
    // looked up, "кішки" and "кішку" under the form "кішка" add 1 to the count, not 2.
    std::unordered_set<std::size_t> unseen_forms;
    for (const auto& [form, key] : asked) {
        const WordStanding& of_form = answers[form];
        const WordStanding& of_key = answers[key];
        marks.words.push_back({of_form.looked_up || of_key.looked_up,
                               of_form.gloss.empty() ? of_key.gloss : of_form.gloss,
                               of_form.in_book || of_key.in_book});
        if (!marks.words.back().looked_up) unseen_forms.insert(form);
    }
    marks.unseen = unseen_forms.size();
    return marks;
}

std::string unseen_label(std::size_t unseen) { return "未確認 " + std::to_string(unseen) + "語"; }

}  // namespace vokra

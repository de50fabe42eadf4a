#include "reading/reading_plan.h"

#include <algorithm>
#include <unordered_map>

#include "core/word_chars.h"
#include "forms/forms_dictionary.h"
#include "forms/forms_to_try.h"
#include "forms/word_key.h"
#include "reading/reading_key.h"
#include "reading/sentence_spans.h"

namespace vokra {

namespace {

// More characters than the dictionary analyses (a mark counts as one): the word stays plain, as
// no Ukrainian word is that long, and a link to it would search nothing.
bool too_long(std::string_view word) {
    std::size_t characters = 0;
    for (const char byte : word) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 && ++characters > MAX_ANALYSED_LENGTH) return true;
    }
    return false;
}

// Lays the runs out in order, each distinct spelling looked up in the dictionary once.
class RunLayout {
public:
    RunLayout(ReadingPlan& plan, const FormsDictionary& forms) : plan_(plan), forms_(forms) {}

    void add_word(TextSpan span) {
        add_plain(span.begin);
        to_sentence_of(span.begin);
        plan_.runs.push_back({span, true, word_of(span), sentence_});
        at_ = span.end;
    }
    // Plain runs up to `end`, one for each sentence they touch.
    void add_plain(std::size_t end) {
        while (at_ < end) {
            to_sentence_of(at_);
            const std::size_t stop = std::min(end, plan_.sentences[sentence_].end);
            plan_.runs.push_back({{at_, stop}, false, 0, sentence_});
            at_ = stop;
        }
    }

private:
    void to_sentence_of(std::size_t offset) {
        while (plan_.sentences[sentence_].end <= offset) ++sentence_;
    }
    std::size_t word_of(TextSpan span) {
        const std::string_view spelling = std::string_view(plan_.text).substr(span.begin, span.end - span.begin);
        const auto [found, added] = index_.try_emplace(spelling, plan_.words.size());
        if (added) {
            plan_.words.push_back({reading_key(spelling),
                                   forms_to_try(spelling, forms_.base_forms(spelling), forms_.frequency())});
        }
        return found->second;
    }

    ReadingPlan& plan_;
    const FormsDictionary& forms_;
    std::unordered_map<std::string_view, std::size_t> index_;
    std::size_t at_ = 0;
    std::size_t sentence_ = 0;
};

}  // namespace

std::optional<ReadingPlan> plan_text(std::string_view bytes, const FormsDictionary& forms) {
    std::optional<PastedText> pasted = take_pasted_text(bytes);
    if (!pasted) return std::nullopt;
    ReadingPlan plan;
    plan.text = std::move(pasted->text);
    plan.cut = pasted->cut;
    plan.sentences = sentence_spans(plan.text);
    RunLayout layout(plan, forms);
    for (const WordRun& run : word_runs(plan.text)) {
        if (!too_long(std::string_view(plan.text).substr(run.begin, run.end - run.begin))) layout.add_word({run.begin, run.end});
    }
    layout.add_plain(plan.text.size());
    return plan;
}

}  // namespace vokra

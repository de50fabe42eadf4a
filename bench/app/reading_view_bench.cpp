// The reading pane's step on the GUI thread when a plan arrives: a 2,000-word text (and a whole
// 50,000-character one) laid out with its glosses and painted, at text sizes 18 and 40.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/view/reading_view.h"
#include "forms/forms_dictionary.h"
#include "reading/reading_plan.h"

namespace vokra {
namespace {

// Frequent words far more often than rare ones, in sentences, as in running text.
std::string sample_text(std::size_t words_wanted) {
    std::ifstream in(VOKRA_FREQUENCY_LIST);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line) && words.size() < 20'000;) {
        if (!line.empty()) words.push_back(line);
    }
    std::mt19937 random(23);
    std::uniform_real_distribution<double> log_rank(0, std::log(static_cast<double>(words.size())));
    std::string text;
    for (std::size_t i = 0; i < words_wanted; ++i) {
        text += words[static_cast<std::size_t>(std::exp(log_rank(random))) - 1];
        text += i % 11 == 10 ? ". " : i % 60 == 59 ? "\n\n" : " ";
    }
    return text;
}

std::shared_ptr<const ReadingPlan> planned(std::size_t words) {
    static const FormsDictionary forms(FormsDictionaryPaths::system());
    return std::make_shared<const ReadingPlan>(*plan_text(sample_text(words), forms));
}

// Every other distinct word looked up, with a gloss.
std::vector<WordStanding> standings(const ReadingPlan& plan) {
    std::vector<WordStanding> marks(plan.words.size());
    for (std::size_t w = 0; w < marks.size(); w += 2) marks[w] = {true, "意味の例", w % 10 == 0};
    return marks;
}

void BM_ReadingPlanShown(benchmark::State& state) {
    const std::shared_ptr<const ReadingPlan> plan = planned(static_cast<std::size_t>(state.range(0)));
    ReadingView view(nullptr);
    QFont font = view.font();
    font.setPointSize(static_cast<int>(state.range(1)));
    view.setFont(font);
    view.resize(700, 700);
    view.show();
    QApplication::processEvents();
    // The two steps come as two events: the plan, then its marks from the store's thread.
    double longest_step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view.show_plan(plan);
        view.viewport()->repaint();
        const auto shown = std::chrono::steady_clock::now();
        view.set_standings(standings(*plan));
        view.viewport()->repaint();
        const auto marked = std::chrono::steady_clock::now();
        longest_step = std::max({longest_step, std::chrono::duration<double, std::milli>(shown - start).count(),
                                 std::chrono::duration<double, std::milli>(marked - shown).count()});
        state.SetIterationTime(std::chrono::duration<double>(marked - start).count());
    }
    state.counters["longest_step_ms"] = longest_step;
    state.counters["runs"] = static_cast<double>(plan->runs.size());
}
BENCHMARK(BM_ReadingPlanShown)
    ->ArgNames({"WORDS", "SIZE"})
    ->Args({2000, 18})
    ->Args({2000, 40})
    ->Args({8000, 18})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

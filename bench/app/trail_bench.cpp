// The first paint of a long result reached by another route than the word's own page, over the
// fakes of window_search.h with pages of ENTRIES entries: an inflected word whose own page is
// empty, against the base form found at once; and steps back and forward through a session of
// long results. Run with QT_QPA_PLATFORM=offscreen.
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "window_search.h"

namespace vokra {
namespace {

void count_first_paints(benchmark::State& state, const std::vector<double>& first_paints) {
    state.counters["first_paint_median_ms"] = median(first_paints);
    state.counters["first_paint_max_ms"] = *std::max_element(first_paints.begin(), first_paints.end());
}

// A search of BASE_FORM (INFLECTED: 0), or of INFLECTED_WORD, whose own page is empty and
// whose base form has the page (1): from the search's start to the first paint of its result,
// with every text of the page cached, as after a first search of it.
void BM_InflectedWordFirstPaint(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    const auto window = setup().new_window(setup().new_translator(), FormsDictionaryPaths::system());
    while (window->forms_loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    auto* entry = window->findChild<QLineEdit*>("entry");
    entry->setText(BASE_FORM);
    timed_search(*window);
    wait_for_layout(*window, std::chrono::milliseconds(0));
    entry->setText(state.range(1) ? INFLECTED_WORD : BASE_FORM);
    std::vector<double> first_paints;
    for (auto _ : state) {
        first_paints.push_back(timed_act(*window, [&] { window->run_search(); }).first_paint_ms);
        settle();
    }
    count_first_paints(state, first_paints);
}
BENCHMARK(BM_InflectedWordFirstPaint)->ArgNames({"ENTRIES", "INFLECTED"})->Args({2400, 0})->Args({2400, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// DISTANCE steps back from the newest of DISTANCE + 1 stored long results, then as many forward:
// the first paint of every step.
void BM_BackForwardDistance(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    const int distance = static_cast<int>(state.range(1));
    const auto window = setup().new_window(setup().new_translator());
    for (int i = 0; i <= distance; ++i) {
        window->findChild<QLineEdit*>("entry")->setText("house" + QString::number(i));
        timed_search(*window);
    }
    wait_for_layout(*window, std::chrono::milliseconds(0));
    settle();
    std::vector<double> first_paints;
    for (auto _ : state) {
        for (int step = 0; step < 2 * distance; ++step) {
            const bool back = step < distance;
            const ActTimes times = timed_act(*window, [&] { back ? window->go_back() : window->go_forward(); });
            first_paints.push_back(times.first_paint_ms);
        }
    }
    count_first_paints(state, first_paints);
}
BENCHMARK(BM_BackForwardDistance)->ArgNames({"ENTRIES", "DISTANCE"})->Args({2400, 1})->Args({2400, 3})
    ->Args({2400, 10})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vokra

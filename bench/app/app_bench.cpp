// How long the GUI thread's event loop stalls while the window shows a result, over the fakes
// of window_search.h serving a result page of ENTRIES entries (the benchmarks' argument). A 1 ms
// timer on the GUI thread notes the largest gap between its firings: during one whole search,
// from the start of run_search() until the Search button is enabled again and the view has
// painted the result; and while the view is then scrolled to the end of the result. Run with
// QT_QPA_PLATFORM=offscreen.
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/view/result_view.h"
#include "app/view/view_colours.h"
#include "app/view/view_content.h"
#include "stall_meter.h"
#include "text/lines.h"
#include "translate/convert.h"
#include "translate/translator.h"
#include "window_search.h"

namespace vokra {
namespace {

// The view is at the end of the result: its last block is laid out and the scroll bar stands
// at its maximum.
bool at_end(ResultView& view) {
    const QScrollBar& bar = *view.verticalScrollBar();
    return laid_out_whole(view) && bar.value() == bar.maximum();
}

// Right after the result is shown, the scroll bar is pulled to its end, again every 16 ms (a
// frame) while the end moves, until the view shows the last line.
double scroll_to_end(MainWindow& window) {
    ResultView& view = view_of(window);
    Clock::time_point pulled;
    bool ever = false;
    return longest_stall([] {}, [&](Clock::time_point now) {
        if (ever && at_end(view)) return true;
        if (!ever || ms_between(pulled, now) >= 16) {
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            pulled = now;
            ever = true;
        }
        return false;
    });
}

// Right after the whole result is in the view, Control+End in edit mode (where it moves the
// cursor; a read-only view ignores it), until the view shows the last line with the cursor.
double control_end(MainWindow& window) {
    ResultView& view = view_of(window);
    while (view.partial()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view.set_editable(true);
    const Clock::time_point start = Clock::now();
    return longest_stall(
        [&] {
            view.setFocus();
            QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
        },
        [&](Clock::time_point now) {
            return (at_end(view) && view.textCursor().atEnd()) || now - start > std::chrono::seconds(10);
        });
}

std::vector<ResultRow> page_rows(int entries, Translator& translator) {
    return convert(extract_lines(setup().page(entries)), translator);
}

// A search in a new window: the longest stall, the first screen, then the scrolling to the end.
void BM_SearchStall(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    std::vector<double> stalls;
    std::vector<double> first_screens;
    std::vector<double> scroll_stalls;
    std::vector<double> end_stalls;
    for (auto _ : state) {
        const auto window = setup().new_window(setup().new_translator());
        const SearchTimes times = timed_search(*window);
        state.SetIterationTime(times.whole_ms / 1000);
        stalls.push_back(times.max_stall_ms);
        first_screens.push_back(times.first_screen_ms);
        scroll_stalls.push_back(scroll_to_end(*window));
        const auto again = setup().new_window(setup().new_translator());
        timed_search(*again);
        end_stalls.push_back(control_end(*again));
    }
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
    state.counters["first_screen_median_ms"] = median(first_screens);
    state.counters["scroll_end_stall_max_ms"] = *std::max_element(scroll_stalls.begin(), scroll_stalls.end());
    state.counters["scroll_end_stall_median_ms"] = median(scroll_stalls);
    state.counters["control_end_stall_max_ms"] = *std::max_element(end_stalls.begin(), end_stalls.end());
}
BENCHMARK(BM_SearchStall)->ArgName("ENTRIES")->Arg(150)->Arg(600)->Arg(2400)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(8);

// A new window showing a whole laid-out result of `entries` entries, put in its view directly.
std::unique_ptr<MainWindow> window_with_result(int entries) {
    const auto translator = setup().new_translator();
    auto window = setup().new_window(translator);
    const ViewColours colours = view_colours(Qt::white);
    window->show(result_document(page_rows(entries, *translator), colours, window->thread()), true, colours);
    wait_for_layout(*window, std::chrono::milliseconds(0));
    settle();
    return window;
}

// A search in a window that shows a whole laid-out result of the same size, which the new one
// replaces: from the start of the search until the new result is laid out and the old one gone.
void BM_SearchOverResult(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    std::vector<double> stalls;
    for (auto _ : state) {
        const auto window = window_with_result(entries);
        const SearchTimes times = timed_search(*window);
        const double afterwards = wait_for_layout(*window, std::chrono::milliseconds(500));
        state.SetIterationTime(times.whole_ms / 1000);
        stalls.push_back(std::max(times.max_stall_ms, afterwards));
    }
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
}
BENCHMARK(BM_SearchOverResult)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(8);

// Back and forward between two stored results, shown again from the rows the store holds: the
// first screen's document is built away from the GUI thread, shown, then the whole swapped in
// and laid out in steps.
void BM_BackForwardStall(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    const auto window = setup().new_window(setup().new_translator());
    for (const char* word : {"house", "home"}) {
        window->findChild<QLineEdit*>("entry")->setText(word);
        timed_search(*window);
    }
    // The second result is laid out and the first one taken apart before the first step.
    wait_for_layout(*window, std::chrono::milliseconds(0));
    settle();
    std::vector<double> stalls;
    std::vector<double> first_paints;
    bool back = true;
    for (auto _ : state) {
        const ActTimes times = timed_act(*window, [&] { back ? window->go_back() : window->go_forward(); });
        stalls.push_back(times.max_stall_ms);
        first_paints.push_back(times.first_paint_ms);
        back = !back;
    }
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
    state.counters["first_paint_median_ms"] = median(first_paints);
    state.counters["first_paint_max_ms"] = *std::max_element(first_paints.begin(), first_paints.end());
}
BENCHMARK(BM_BackForwardStall)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond)->Iterations(20);

// Leaving a long result: a window shows a whole laid-out result of ENTRIES entries (put in the
// view directly: the site's page of 40,000 is beyond what a fetch takes in), then a search of
// another word brings a short one (150 entries) in its place. From that search's start
// until the long result's document is gone and the search is over: the longest stall, and the
// longest step in the GUI thread's own processor time, which a busy machine's scheduling does
// not stretch; and how long the long result took to go.
void BM_LeaveResultStall(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    std::vector<double> stalls;
    std::vector<double> steps;
    std::vector<double> gone_after;
    for (auto _ : state) {
        const auto window = window_with_result(entries);
        const QPointer<const QTextDocument> long_result(view_of(*window).document());
        setup().page(150);
        window->findChild<QLineEdit*>("entry")->setText("home");
        const auto* btn = window->findChild<QPushButton*>("btn");
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> gone;
        StepMeter step;
        stalls.push_back(longest_stall([&] { window->run_search(); }, [&](Clock::time_point now) {
            step.note();
            if (long_result.isNull() && !gone) gone = now;
            return gone && btn->isEnabled();
        }));
        steps.push_back(step.longest());
        gone_after.push_back(ms_between(start, *gone));
    }
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_median_ms"] = median(stalls);
    state.counters["step_cpu_max_ms"] = *std::max_element(steps.begin(), steps.end());
    state.counters["step_cpu_median_ms"] = median(steps);
    state.counters["gone_median_ms"] = median(gone_after);
}
BENCHMARK(BM_LeaveResultStall)->ArgName("ENTRIES")->Arg(2400)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The GUI thread's part of a search's display: a document built beforehand is swapped into the
// view, which paints its first screen.
void BM_ShowBuiltDocument(benchmark::State& state) {
    const auto translator = setup().new_translator();
    const std::vector<ResultRow> rows = page_rows(static_cast<int>(state.range(0)), *translator);
    const auto window = setup().new_window(translator);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = result_document(rows, view_colours(Qt::white), window->thread());
        state.ResumeTiming();
        window->show(std::move(document), true, view_colours(Qt::white));
        view_of(*window).viewport()->repaint();
    }
}
BENCHMARK(BM_ShowBuiltDocument)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same rows into a document that no view lays out: the building alone.
void BM_FillDocument(benchmark::State& state) {
    const std::vector<ResultRow> rows = page_rows(static_cast<int>(state.range(0)), *setup().new_translator());
    QTextDocument document;
    const ViewColours colours = view_colours(Qt::white);
    for (auto _ : state) fill_document(document, rows, colours);
    state.counters["chars"] = document.characterCount();
    std::size_t pieces = 0;
    for (const ResultRow& row : rows) pieces += row.pieces.size();
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_FillDocument)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond);

// A new document per result, as the search worker builds it: nothing to remove first and no
// undo kept. Counts the fragments (runs of one format within a block) that Qt keeps for it.
void BM_ResultDocument(benchmark::State& state) {
    const std::vector<ResultRow> rows = page_rows(static_cast<int>(state.range(0)), *setup().new_translator());
    const ViewColours colours = view_colours(Qt::white);
    std::shared_ptr<QTextDocument> document;
    for (auto _ : state) {
        document = result_document(rows, colours, QThread::currentThread());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    document = result_document(rows, colours, QThread::currentThread());
    std::size_t fragments = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) ++fragments;
    }
    state.counters["blocks"] = document->blockCount();
    state.counters["fragments"] = static_cast<double>(fragments);
}
BENCHMARK(BM_ResultDocument)->ArgName("ENTRIES")->Arg(150)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

// The resident memory of a window over many searches through the fakes of window_search.h. Run
// with QT_QPA_PLATFORM=offscreen.
#include <QEventLoop>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "window_search.h"

namespace vokra {
namespace {

constexpr std::chrono::milliseconds REST{7000};

// The bytes that malloc has handed out and not had back, whatever it keeps from the system.
double heap_in_use_mb() { return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0); }

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window at rest, as between a user's searches: its event loop waits for what comes, long
// enough for the memory freed with the replaced results to be given back.
void rest() {
    QEventLoop loop;
    QTimer::singleShot(REST, &loop, &QEventLoop::quit);
    loop.exec();
}

// The resident memory of a window at rest after the first and after the 50th search of a page
// of ENTRIES entries, each of another word, the translations cached after the first: what a
// session holds per shown result. The searches follow each other at once; "busy" is the
// memory right after the last one, before the rest.
void BM_SearchesResidentMemory(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    const int searches = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const auto window = setup().new_window(setup().new_translator());
        double first = 0;
        double first_heap = 0;
        for (int i = 1; i <= searches; ++i) {
            window->findChild<QLineEdit*>("entry")->setText("house" + QString::number(i));
            timed_search(*window);
            wait_for_layout(*window, std::chrono::milliseconds(0));
            settle();
            if (i == 1) {
                rest();
                first = resident_mb();
                first_heap = heap_in_use_mb();
            }
        }
        state.counters["rss_busy_mb"] = resident_mb();
        rest();
        state.counters["rss_first_mb"] = first;
        state.counters["rss_last_mb"] = resident_mb();
        state.counters["growth_mb"] = resident_mb() - first;
        state.counters["heap_growth_mb"] = heap_in_use_mb() - first_heap;
    }
}
BENCHMARK(BM_SearchesResidentMemory)->ArgNames({"ENTRIES", "searches"})->Args({2400, 50})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vokra

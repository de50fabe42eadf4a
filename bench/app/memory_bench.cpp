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
#include <cstddef>
#include <fstream>

#include "window_search.h"

namespace vokra {
namespace {

// Longer than the trimmer's quiet wait of five seconds after the last replaced result is gone,
// which it gives back once the window has rested.
constexpr std::chrono::milliseconds REST{7000};

double mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The bytes that malloc has handed out and not had back, in its arenas and in mappings of their
// own, whatever it keeps from the system.
double heap_in_use_mb() {
    const struct mallinfo2 info = ::mallinfo2();
    return mb(info.uordblks + info.hblkhd);
}

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The window left alone for `quiet`, as between a user's searches: its event loop waits for
// what comes.
void wait_quietly(std::chrono::milliseconds quiet) {
    QEventLoop loop;
    QTimer::singleShot(quiet, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Memory {
    double resident_mb = 0;
    double heap_mb = 0;
};

Memory memory_now() { return {resident_mb(), heap_in_use_mb()}; }

// The memory of a window at rest (long enough for the memory freed with the replaced results to
// be given back) after the first and after the last of `searches` searches of a page of ENTRIES
// entries, each of another word, the translations cached after the first: what a session holds
// per shown result. Between two searches the window is left alone for PAUSE_MS (none: the
// searches follow each other at once). "busy" is the memory right after the last search, before
// the rest; the growth of the live heap beside that of the resident memory tells data that the
// session keeps from pages that the allocator keeps.
void BM_SearchesResidentMemory(benchmark::State& state) {
    setup().page(static_cast<int>(state.range(0)));
    const int searches = static_cast<int>(state.range(1));
    const std::chrono::milliseconds pause(state.range(2));
    for (auto _ : state) {
        const auto window = setup().new_window(setup().new_translator());
        Memory first;
        for (int i = 1; i <= searches; ++i) {
            window->findChild<QLineEdit*>("entry")->setText("house" + QString::number(i));
            timed_search(*window);
            wait_for_layout(*window, std::chrono::milliseconds(0));
            settle();
            if (i == 1) {
                wait_quietly(REST);
                first = memory_now();
            } else if (i < searches) {
                wait_quietly(pause);
            }
        }
        const Memory busy = memory_now();
        wait_quietly(REST);
        const Memory last = memory_now();
        state.counters["rss_first_mb"] = first.resident_mb;
        state.counters["rss_busy_mb"] = busy.resident_mb;
        state.counters["rss_last_mb"] = last.resident_mb;
        state.counters["growth_mb"] = last.resident_mb - first.resident_mb;
        state.counters["heap_first_mb"] = first.heap_mb;
        state.counters["heap_growth_mb"] = last.heap_mb - first.heap_mb;
    }
}
BENCHMARK(BM_SearchesResidentMemory)
    ->ArgNames({"ENTRIES", "searches", "PAUSE_MS"})
    ->Args({2400, 200, 0})
    ->Args({2400, 200, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace vokra

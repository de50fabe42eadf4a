// Time from the start of the application's process to its window being mapped on the X server,
// with an empty home folder and with a home that holds a cache of 100,000 translations. Each
// start is timed from just before the process is spawned to the MapNotify of its window; the
// median of the starts is reported. Needs an X server (DISPLAY), as scripts/bench.sh gives it.
//   startup_bench APP
#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app_start.h"
#include "cache_data.h"
#include "translate/cache_file.h"

namespace vokra {
namespace {

using Clock = std::chrono::steady_clock;

std::string app_path;  // from the command line

// A home that holds a cache of `entries` translations, none when 0.
void put_cache(const PrivateHome& home, int entries) {
    if (entries == 0) return;
    static const std::string text = cache_file_text(make_cache(entries));
    std::ofstream(home.home() / ".vokra_ja_cache.json", std::ios::binary) << text;
}

// Milliseconds from spawning the application to the first window it maps, or a negative value.
double one_start(xcb_connection_t* x, int cache_entries) {
    const PrivateHome home;
    put_cache(home, cache_entries);
    const Clock::time_point start = Clock::now();
    AppProcess app(app_path, home);
    if (!app.started()) return -1;
    double ms = -1;
    pollfd x_events{xcb_get_file_descriptor(x), POLLIN, 0};
    // Until its window is mapped, or the application ends without one.
    while (ms < 0 && !app.ended()) {
        ::poll(&x_events, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped && ms < 0) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    return ms;
}

void BM_StartToWindowMapped(benchmark::State& state) {
    xcb_connection_t* x = x_server();
    if (!x) {
        state.SkipWithError("no X server");
        return;
    }
    std::vector<double> starts;
    for (auto _ : state) {
        const double ms = one_start(x, static_cast<int>(state.range(0)));
        if (ms < 0) {
            state.SkipWithError("the application did not map a window");
            return;
        }
        state.SetIterationTime(ms / 1000);
        starts.push_back(ms);
    }
    std::sort(starts.begin(), starts.end());
    state.counters["median_ms"] = starts[starts.size() / 2];
    state.counters["cache_entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartToWindowMapped)->Arg(0)->Arg(100000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vokra

int main(int argc, char** argv) { return vokra::app_benchmark_main(argc, argv, vokra::app_path); }

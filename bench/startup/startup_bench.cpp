// Time from the start of the application's process to its window being mapped on the X server,
// with an empty home folder and with a home that holds a cache of 100,000 translations. Each
// start is timed from just before the process is spawned to the MapNotify of its window; the
// median of the starts is reported. Needs an X server (DISPLAY), as scripts/bench.sh gives it.
//   startup_bench APP
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cache_data.h"
#include "translate/cache_file.h"

extern char** environ;

namespace vokra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string app_path;  // from the command line

// A home and runtime folder of its own for every start.
struct PrivateHome {
    explicit PrivateHome(int cache_entries) {
        std::string pattern = (fs::temp_directory_path() / "vokra_startup_XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "home");
        fs::create_directories(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        if (cache_entries > 0) {
            static const std::string text = cache_file_text(make_cache(cache_entries));
            std::ofstream(root / "home" / ".vokra_ja_cache.json", std::ios::binary) << text;
        }
    }
    ~PrivateHome() { fs::remove_all(root); }

    fs::path root;
};

// Spawns the application with a private environment; nothing of the caller's session goes with it.
pid_t spawn_app(const PrivateHome& home) {
    std::vector<std::string> env = {"HOME=" + (home.root / "home").string(),
                                    "XDG_RUNTIME_DIR=" + (home.root / "runtime").string(), "LC_ALL=C.UTF-8",
                                    "PATH=/usr/bin:/bin"};
    for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {app_path.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, app_path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// Milliseconds from spawning the application to the first window it maps, or a negative value.
double one_start(xcb_connection_t* x, int cache_entries) {
    const PrivateHome home(cache_entries);
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn_app(home);
    if (pid < 0) return -1;
    double ms = -1;
    pollfd x_events{xcb_get_file_descriptor(x), POLLIN, 0};
    // Until its window is mapped, or the application ends without one.
    while (ms < 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::poll(&x_events, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped && ms < 0) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return ms;
}

// One connection for the whole run, which every window mapped on the screen is reported to. The
// X server would reset between benchmarks if its last client left.
xcb_connection_t* x_server() {
    static xcb_connection_t* const x = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) return static_cast<xcb_connection_t*>(nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        return c;
    }();
    return x;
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [benchmark options] APP\n", argv[0]);
        return 2;
    }
    vokra::app_path = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Gives startup benchmarks a throwaway home, a spawned application and a view of the X server's
 * windows. A PrivateHome has to outlive the AppProcess that is given its paths, so that the folder
 * is removed only after the process is killed and reaped. app_benchmark_main stores the
 * application's path before it runs the benchmarks.
 */
#include "app_start.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace vokra {

namespace fs = std::filesystem;

PrivateHome::PrivateHome() {
    // mkdtemp writes the chosen name over the six X's, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "vokra_bench_XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(home());
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

PrivateHome::~PrivateHome() { fs::remove_all(root); }

AppProcess::AppProcess(const std::string& app, const PrivateHome& home, const std::vector<std::string>& arguments) {
    std::vector<std::string> env = {"HOME=" + home.home().string(), "XDG_RUNTIME_DIR=" + (home.root / "runtime").string(),
                                    "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
    for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, since growth could move the strings they point
    // into.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {app};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, app.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

AppProcess::~AppProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

bool AppProcess::ended() {
    // Forgetting the reaped pid keeps the destructor from signalling a number the system may have
    // reused.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ <= 0;
}

xcb_connection_t* x_server() {
    static xcb_connection_t* const x = [] {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) return static_cast<xcb_connection_t*>(nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests; without the flush the event mask might not reach the server before
        // a window is mapped.
        xcb_flush(c);
        return c;
    }();
    return x;
}

int app_benchmark_main(int argc, char** argv, std::string& app_path) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, which leaves the program's name and APP.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [benchmark options] APP\n", argv[0]);
        return 2;
    }
    app_path = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vokra

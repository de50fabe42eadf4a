#pragma once

// Starting the real application from a benchmark: a home folder of its own, an environment
// that holds nothing of the caller's session but the display, and the one connection to the X
// server that sees its windows.
#include <sys/types.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vokra {

// A home and runtime folder of its own for every start, removed afterwards.
struct PrivateHome {
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    std::filesystem::path home() const { return root / "home"; }

    std::filesystem::path root;
};

// The application's process, killed and reaped however the benchmark ends.
class AppProcess {
public:
    AppProcess(const std::string& app, const PrivateHome& home, const std::vector<std::string>& arguments = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Reaps the process once it has ended by itself.
    bool ended();

private:
    pid_t pid_ = -1;
};

// One connection for the whole run, which every window mapped on the screen is reported to (null
// without an X server). The X server would reset between benchmarks if its last client left.
xcb_connection_t* x_server();

// The main of a benchmark that starts the application named by its last argument, kept in
// `app_path`: gives the exit status.
int app_benchmark_main(int argc, char** argv, std::string& app_path);

}  // namespace vokra

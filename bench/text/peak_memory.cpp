#include "peak_memory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace vokra {

namespace {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS").
double status_bytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

bool reset_high_water_mark() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

double peak_memory_of(const std::function<void()>& work) {
    malloc_trim(0);  // what earlier work freed goes back to the system first
    if (!reset_high_water_mark()) return 0;
    const double before = status_bytes("VmRSS");
    work();
    return status_bytes("VmHWM") - before;
}

}  // namespace vokra

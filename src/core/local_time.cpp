/*
 * Formats epoch seconds in the process's time zone through localtime_r and strftime.
 */
#include "core/local_time.h"

#include <ctime>

namespace vokra {

std::string local_time_text(std::int64_t seconds, const char* format) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    // A result of 64 characters or more makes strftime return 0, which gives an empty string.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

std::string local_minutes(std::int64_t seconds) { return local_time_text(seconds, "%Y-%m-%d %H:%M"); }

}  // namespace vokra

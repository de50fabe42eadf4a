#pragma once

#include <cstdint>
#include <string>

namespace vokra {

// `seconds` since the epoch as local time, in a strftime `format`.
std::string local_time_text(std::int64_t seconds, const char* format);

// "YYYY-MM-DD HH:MM" in local time, as the lists, the exports and the status line show times.
std::string local_minutes(std::int64_t seconds);

}  // namespace vokra

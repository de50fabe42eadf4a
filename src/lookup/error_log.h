#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vokra {

// "YYYY-MM-DD HH:MM:SS.ffffff" in local time, the fraction left out when it is zero.
std::string log_timestamp(std::chrono::system_clock::time_point when);

// One entry of the error log: a header line with the time and the word, where the failure
// arose, the failure's detail when it has one, "kind: message" as the last line, and an empty
// line. Control characters of the word, the detail and the message are written escaped, so that
// each stays on its line.
std::string error_log_entry(std::chrono::system_clock::time_point when, std::string_view word,
                            std::string_view stage, std::string_view kind, std::string_view message,
                            std::string_view detail = {});

// Appends to the log; a failure to write is ignored.
void append_error_log(const std::filesystem::path& path, std::string_view entry);

}  // namespace vokra

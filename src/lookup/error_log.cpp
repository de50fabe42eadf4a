/*
 * Formats a failed search run as a text entry and appends such entries to a log file.
 * error_log_entry gets its time from log_timestamp and returns a finished string; only
 * append_error_log touches the disk.
 */
#include "core/local_time.h"
#include "lookup/error_log.h"

#include <cstdio>
#include <fstream>

#include "core/control_chars.h"

namespace vokra {

std::string log_timestamp(std::chrono::system_clock::time_point when) {
    const auto since_epoch = when.time_since_epoch();
    // floor rounds down before 1970 too, where duration_cast rounds towards zero, so the remainder
    // is never negative: -0.25 s gives second -1 and 750000 microseconds.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch - seconds).count();
    std::string out = local_time_text(seconds.count(), "%Y-%m-%d %H:%M:%S");
    if (micros != 0) {
        char fraction[24];
        // Padded to six digits, so that 4500 microseconds reads .004500 and not .4500.
        std::snprintf(fraction, sizeof fraction, ".%06lld", static_cast<long long>(micros));
        out += fraction;
    }
    return out;
}

std::string error_log_entry(std::chrono::system_clock::time_point when, std::string_view word,
                            std::string_view stage, std::string_view kind, std::string_view message,
                            std::string_view detail) {
    std::string entry = "--- " + log_timestamp(when) + "  word=" + escape_control_characters(word) + "\n";
    entry += "search run failed during: " + std::string(stage) + "\n";
    if (!detail.empty()) entry += escape_control_characters(detail) + "\n";
    entry += std::string(kind) + ": " + escape_control_characters(message) + "\n\n";
    return entry;
}

void append_error_log(const std::filesystem::path& path, std::string_view entry) {
    // Append mode creates a missing file. Streams do not throw by default, so after a failed open
    // the write does nothing.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
}

}  // namespace vokra

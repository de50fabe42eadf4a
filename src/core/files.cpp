#include "core/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vokra {

namespace {

std::filesystem::path home_directory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool write_file(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = write_all(fd, bytes);
    return ::close(fd) == 0 && written;
}

}  // namespace

std::filesystem::path home_file(std::string_view name) { return home_directory() / name; }

std::optional<std::string> read_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool starts_with_bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

nlohmann::ordered_json read_json_object(const std::filesystem::path& path) {
    const auto empty = nlohmann::ordered_json::object();
    const std::optional<std::string> content = read_file(path);
    // nlohmann skips a byte-order mark by itself; a file that starts with one is not JSON here.
    if (!content || starts_with_bom(*content)) return empty;
    auto parsed = nlohmann::ordered_json::parse(*content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return empty;
    return parsed;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::string tmp = path.string() + ".tmp";
    if (!write_file(tmp, bytes)) return false;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace vokra

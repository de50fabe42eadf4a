#include "core/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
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

}  // namespace

std::filesystem::path home_file(std::string_view name) { return home_directory() / name; }

std::optional<std::string> read_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    struct stat info {};
    // Sized from the start, so a large cache file is read without growing the buffer; the loop
    // still reads to the end, in case the file grows meanwhile.
    std::size_t filled = 0;
    content.resize(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 1 << 16);
    for (;;) {
        if (filled == content.size()) content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(filled);
    return content;
}

bool starts_with_bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

std::optional<nlohmann::ordered_json> read_json(const std::filesystem::path& path) {
    const std::optional<std::string> content = read_file(path);
    // nlohmann skips a byte-order mark by itself; a file that starts with one is not JSON here.
    if (!content || starts_with_bom(*content)) return std::nullopt;
    auto parsed = nlohmann::ordered_json::parse(*content, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

nlohmann::ordered_json read_json_object(const std::filesystem::path& path) {
    auto parsed = read_json(path);
    if (!parsed || !parsed->is_object()) return nlohmann::ordered_json::object();
    return std::move(*parsed);
}

AtomicFile::AtomicFile(const std::filesystem::path& path)
    : path_(path.string()), tmp_path_(path_ + ".tmp") {
    fd_ = ::open(tmp_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ok_ = fd_ >= 0;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool AtomicFile::write(std::string_view bytes) {
    ok_ = ok_ && write_all(fd_, bytes);
    return ok_;
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    ok_ = ok_ && closed && std::rename(tmp_path_.c_str(), path_.c_str()) == 0;
    return ok_;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile file(path);
    file.write(bytes);
    return file.commit();
}

}  // namespace vokra

/*
 * Reads whole files and replaces them through a temporary file beside the target, reporting
 * failures as return values taken from errno. A write goes through the AtomicFile constructor,
 * write() and commit(); the first failure sticks in ok_ and error_, and the steps after it do no
 * more than clean up. The JSON readers build on the plain read, and FileLock lets processes take
 * turns around a read and a write.
 */
#include "core/local_time.h"
#include "core/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/json_reader.h"

namespace vokra {

namespace {

std::filesystem::path home_directory() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// write() may take only part of the bytes: if 4 of 10 are accepted, the loop offers the remaining
// 6.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // No progress and no errno: retrying could loop for ever, so the caller gets EIO as a
        // reason.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name of this process's own, so that another instance never writes into the same file.
std::string unique_tmp_path(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

int open_new_file(std::string& tmp_path, const std::string& path) {
    for (;;) {
        tmp_path = unique_tmp_path(path);
        // 0666 less the umask, as any new file of the user's.
        const int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // A name already taken, such as one left by an earlier process with the same pid, leads to
        // another try with the next counter value.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// The rename is on the disk only once the folder is.
void sync_folder_of(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string local_stamp() { return local_time_text(std::time(nullptr), "%Y%m%d-%H%M%S"); }

// Renames without replacing anything already there.
bool rename_to_free_name(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors go back with errno intact; set_aside() relies on EEXIST to try its next name.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE.
    struct stat info {};
    return ::lstat(to.c_str(), &info) != 0 && errno == ENOENT && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::filesystem::path home_file(std::string_view name) { return home_directory() / name; }

bool FileContent::missing() const { return !bytes && (error == ENOENT || error == ENOTDIR); }

std::optional<std::string> read_file(const std::filesystem::path& path) { return read_file_content(path).bytes; }

FileContent read_file_content(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, errno};
    std::string content;
    struct stat info {};
    // Sized from the start, so a large cache file is read without growing the buffer; the loop
    // still reads to the end, in case the file grows meanwhile.
    std::size_t filled = 0;
    // The spare byte leaves room for the read that finds the end: 1000 bytes get a buffer of 1001,
    // so no doubling is needed. A reported size of 0 starts with 65536 bytes, since some special
    // files report 0 yet have content.
    content.resize(::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 1 << 16);
    for (;;) {
        if (filled == content.size()) content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close() may overwrite errno.
            const int error = errno;
            ::close(fd);
            return {std::nullopt, error};
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(filled);
    return {std::move(content), 0};
}

bool starts_with_bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

std::optional<nlohmann::ordered_json> parse_json_file_text(std::string_view bytes) {
    // nlohmann skips a byte-order mark by itself; a file that starts with one is not JSON here.
    if (starts_with_bom(bytes)) return std::nullopt;
    return parse_json_keeping_numbers(bytes);
}

std::optional<nlohmann::ordered_json> read_json(const std::filesystem::path& path) {
    const std::optional<std::string> content = read_file(path);
    return content ? parse_json_file_text(*content) : std::nullopt;
}

nlohmann::ordered_json read_json_object(const std::filesystem::path& path) {
    auto parsed = read_json(path);
    if (!parsed || !parsed->is_object()) return nlohmann::ordered_json::object();
    return std::move(*parsed);
}

AtomicFile::AtomicFile(const std::filesystem::path& path) : path_(path.string()) {
    fd_ = open_new_file(tmp_path_, path_);
    ok_ = note(fd_ >= 0);
    struct stat old {};
    // With no old file the mode from open() stays. A failed fchmod counts as a failure, so
    // commit() will not replace the file with one of different permissions.
    if (ok_ && ::stat(path_.c_str(), &old) == 0) ok_ = note(::fchmod(fd_, old.st_mode & 07777) == 0);
}

// Has to be called directly after the system call it judges, before anything else can change
// errno.
bool AtomicFile::note(bool ok) {
    if (!ok && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return ok;
}

AtomicFile::~AtomicFile() { discard(); }

// After commit() fd_ is -1, so the destructor then removes nothing.
void AtomicFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(tmp_path_.c_str());
}

bool AtomicFile::write(std::string_view bytes) {
    ok_ = ok_ && note(write_all(fd_, bytes));
    return ok_;
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    // Flushed before the rename: after a crash the file holds the old content or the new one.
    ok_ = ok_ && note(::fsync(fd_) == 0);
    // close() stands on the left so that it runs even after a failure; it can also be the first to
    // report a delayed write error.
    ok_ = note(::close(fd_) == 0) && ok_;
    fd_ = -1;
    ok_ = ok_ && note(std::rename(tmp_path_.c_str(), path_.c_str()) == 0);
    // discard() would do nothing here, as fd_ is already -1, so the temporary file is removed
    // directly.
    if (!ok_) {
        ::unlink(tmp_path_.c_str());
        return false;
    }
    sync_folder_of(path_);
    return true;
}

WriteResult write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFile file(path);
    file.write(bytes);
    if (file.commit()) return {};
    // EIO stands in when no errno was kept, since 0 would read as success.
    return {file.error() != 0 ? file.error() : EIO};
}

std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".broken-" + local_stamp();
    for (int n = 1; n < 100; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (rename_to_free_name(path.string(), target)) return std::filesystem::path(target);
        // Only a taken name is worth another try, from the plain base through "-2" up to "-99".
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

FileLock::FileLock(const std::filesystem::path& path) {
    // The lock is on a separate file because a rename puts a new inode at path, and a lock on the
    // old inode would not hold off a process opening the new one.
    const std::string lock_path = path.string() + ".lock";
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // The inode reveals a rename over the file even when size and time agree. Time is one count of
    // nanoseconds: 5 s and 20 ns give 5000000020.
    return FileStamp{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                     static_cast<long long>(info.st_size),
                     static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

}  // namespace vokra

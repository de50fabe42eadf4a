#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// A file in the user's home directory ($HOME, else the account's home from the password database).
std::filesystem::path home_file(std::string_view name);

// A file's bytes, or the errno of the failure to open or read it.
struct FileContent {
    std::optional<std::string> bytes;
    int error = 0;  // 0 when `bytes` holds the content

    // No such file, or no such folder on the way.
    bool missing() const;
    // Missing, or there and empty: nothing in it to keep.
    bool holds_nothing() const { return missing() || (bytes && bytes->empty()); }
};

// Never throws.
FileContent read_file_content(const std::filesystem::path& path);

// The whole content of a file, or nothing when it cannot be opened or read. Never throws.
std::optional<std::string> read_file(const std::filesystem::path& path);

// True when the bytes begin with the UTF-8 byte-order mark, which makes a JSON file invalid.
bool starts_with_bom(std::string_view bytes);

// The JSON value of a UTF-8 file's bytes, numbers kept as they were written (json_reader.h);
// nothing when they are not valid UTF-8 or JSON, a leading byte-order mark included.
std::optional<nlohmann::ordered_json> parse_json_file_text(std::string_view bytes);

// The JSON value of a UTF-8 file, whatever its kind; nothing when the file is missing or
// unreadable, or is not valid UTF-8 or JSON (a leading byte-order mark included). Never throws.
std::optional<nlohmann::ordered_json> read_json(const std::filesystem::path& path);

// Reads a JSON object from a UTF-8 file; a missing or unreadable file, invalid UTF-8 or JSON
// (a leading byte-order mark included), or anything but an object gives an empty object.
// Never throws.
nlohmann::ordered_json read_json_object(const std::filesystem::path& path);

// A file written piece by piece under a temporary name of its own in the same folder (so that
// two processes never write into one), flushed to the disk and renamed over `path` by commit().
// The new file keeps the permission bits of the one it replaces. Until commit, and whenever
// anything fails, the old file stays untouched. A temporary file left by a crash is never
// reused. Never throws.
class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once anything failed; later writes are then skipped.
    bool write(std::string_view bytes);
    // Closes the temporary file and renames it over `path`; true when all of it worked.
    bool commit();
    // The errno of the first failure, 0 while nothing has failed.
    int error() const { return error_; }

private:
    void discard();
    // Keeps errno of the first failure when `ok` is false; gives `ok`.
    bool note(bool ok);

    std::string path_;
    std::string tmp_path_;
    int fd_ = -1;
    bool ok_ = false;
    int error_ = 0;
};

// Whether a write worked, and why not: the errno of the first failure.
struct WriteResult {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes `bytes` as AtomicFile does. On any failure the old file is untouched. Never throws.
WriteResult write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Keeps a file that could not be read: renames it to a name beside it that says so and when,
// path + ".broken-YYYYMMDD-HHMMSS" in local time (with "-2", "-3", ... when that name is taken).
// The new path, or nothing when the rename failed. Never throws.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path);

// What tells one version of a file from another without reading it: a write to the file or a
// rename over it changes it.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp, or nothing when it is missing or cannot be examined. Never throws.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// An advisory lock (flock) on path + ".lock", held from construction, which waits for it, to
// destruction: instances of the program that read, merge and write one file take turns. When
// the lock file cannot be opened, nothing is held. Never throws.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vokra

#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vokra {

// A file in the user's home directory ($HOME, else the account's home from the password database).
std::filesystem::path home_file(std::string_view name);

// The whole content of a file, or nothing when it cannot be opened or read. Never throws.
std::optional<std::string> read_file(const std::filesystem::path& path);

// True when the bytes begin with the UTF-8 byte-order mark, which makes a JSON file invalid.
bool starts_with_bom(std::string_view bytes);

// The JSON value of a UTF-8 file, whatever its kind; nothing when the file is missing or
// unreadable, or is not valid UTF-8 or JSON (a leading byte-order mark included). Never throws.
std::optional<nlohmann::ordered_json> read_json(const std::filesystem::path& path);

// Reads a JSON object from a UTF-8 file; a missing or unreadable file, invalid UTF-8 or JSON
// (a leading byte-order mark included), or anything but an object gives an empty object.
// Never throws.
nlohmann::ordered_json read_json_object(const std::filesystem::path& path);

// A file written piece by piece under path + ".tmp" and renamed over `path` by commit().
// Until then, and whenever anything fails, the old file stays untouched. Never throws.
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

private:
    std::string path_;
    std::string tmp_path_;
    int fd_ = -1;
    bool ok_ = false;
};

// Writes `bytes` to path + ".tmp" and renames it over `path`. Returns false on any failure,
// in which case the old file is untouched. Never throws.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vokra

#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace vokra {

// A file in the user's home directory ($HOME).
std::filesystem::path home_file(std::string_view name);

// Reads a JSON object from a UTF-8 file; a missing or unreadable file, invalid UTF-8 or JSON,
// or anything but an object gives an empty object. Never throws.
nlohmann::ordered_json read_json_object(const std::filesystem::path& path);

// Writes `bytes` to path + ".tmp" and renames it over `path`. Returns false on any failure,
// in which case the old file is untouched.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vokra

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "translate/translation_cache.h"

namespace vokra {

// The cache file's members whose values are strings, in the file's order. A missing or
// unreadable file, invalid JSON (a leading byte-order mark included) or anything but an object
// gives an empty cache. Never throws.
TranslationCache read_cache_file(const std::filesystem::path& path);

// The same for a file's text already read.
TranslationCache parse_cache_text(std::string_view text);

// The file's one line: {"name": "value", ...}, non-ASCII as UTF-8, no final line feed.
std::string cache_file_text(const TranslationCache& cache);

// Writes that text to path + ".tmp" in pieces and renames it over `path`; false on any failure,
// which leaves the old file as it was. Never throws.
bool write_cache_file(const std::filesystem::path& path, const TranslationCache& cache);

}  // namespace vokra

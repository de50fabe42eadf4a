#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files.h"
#include "translate/translation_cache.h"

namespace vokra {

// The cache file's members whose values are strings, in the file's order. A missing or
// unreadable file, invalid JSON (a leading byte-order mark included), nesting deeper than
// MAX_JSON_DEPTH or anything but an object gives an empty cache. Never throws.
TranslationCache read_cache_file(const std::filesystem::path& path);

// The same for a file's text already read.
TranslationCache parse_cache_text(std::string_view text);

// The cache that a file's text holds, or nothing when it is not a JSON object.
std::optional<TranslationCache> try_parse_cache_text(std::string_view text);

// The file's one line: {"name": "value", ...}, non-ASCII as UTF-8, no final line feed.
std::string cache_file_text(const TranslationCache& cache);

// Writes the cache to the file atomically, under a file lock, after reading the file again: its
// entries that `cache` lacks (another instance of the program added them) are added to `cache`
// first, so that no instance undoes another's work. A file that is there but holds no cache is
// set aside (set_aside) before it is replaced; one that cannot be opened (a permission error) is
// never replaced. False on any failure, which leaves the old file as it was. Never throws.
// `written` is the stamp of the file this cache last wrote: while the file still has it, nobody
// else has written since, and the reading is skipped. It is updated after each write.
bool write_cache_file(const std::filesystem::path& path, TranslationCache& cache,
                      std::optional<FileStamp>& written);

}  // namespace vokra

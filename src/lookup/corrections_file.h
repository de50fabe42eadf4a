#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vokra {

inline constexpr const char* EDITS_FILE = ".vokra_ja_edits.json";

// A saved correction as a search finds it.
struct SavedCorrection {
    std::vector<ResultRow> rows;
    std::string saved;  // "YYYY-MM-DDTHH:MM:SS", empty when the entry has none
};

// The corrections file as a lookup reads it.
struct LoadedEdits {
    nlohmann::ordered_json edits;  // an object, empty when the file is missing or unreadable
    std::optional<std::filesystem::path> set_aside;  // where an unreadable file was moved
};

// The whole corrections file for a lookup. A file that is there but cannot be read as an object
// of corrections (a single ill-formed member makes it so) is set aside under the file lock, as a
// save would set it aside, so that the user is told and keeps it; it then counts as empty, as it
// does when it cannot be moved either.
LoadedEdits load_edits(const std::filesystem::path& path);

// The entry under `key`, if it is an object whose "rows" is a non-empty array.
std::optional<SavedCorrection> find_correction(const nlohmann::ordered_json& edits, const std::string& key);

// The correction a search of `word` shows: the entry under its own key, else, when `dict` is the
// dictionary the list selects by default, the entry under the key of no dictionary. A search made
// before the list had loaded was saved under that key, and the site answered it with its default
// dictionary. The file is only read.
std::optional<SavedCorrection> find_search_correction(const nlohmann::ordered_json& edits, std::string_view word,
                                                      const std::optional<std::string>& dict, bool dict_is_default);

// Reads the file again under a file lock, sets `key` to a new entry (a replaced entry keeps its
// place) and writes the whole file atomically, so that a save in another instance of the program
// is never undone. A file that is there but cannot be read as an object of corrections is first
// set aside (set_aside): its new path is returned. Throws RuntimeError with a message for the
// user when the file cannot be set aside or written; the file is then left as it was.
std::optional<std::filesystem::path> save_correction(const std::filesystem::path& path, const std::string& key,
                                                     const std::string& word, const std::vector<ResultRow>& rows,
                                                     const std::string& saved);

// Writes a whole set of entries; throws RuntimeError on failure.
void write_edits(const std::filesystem::path& path, const nlohmann::ordered_json& edits);

// "YYYY-MM-DDTHH:MM:SS" in local time.
std::string saved_timestamp(std::chrono::system_clock::time_point when);

}  // namespace vokra

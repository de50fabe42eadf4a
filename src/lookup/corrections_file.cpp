#include "core/local_time.h"
#include "lookup/corrections_file.h"

#include <cerrno>
#include <chrono>

#include "core/failure.h"
#include "core/files.h"
#include "core/json_writer.h"
#include "core/row_form.h"
#include "lookup/edit_key_refold.h"
#include "lookup/result_key.h"

namespace vokra {

using nlohmann::ordered_json;

namespace {

std::string read_failure(int error) {
    if (error == EACCES || error == EPERM) return "読み取りの権限がありません";
    if (error == EISDIR) return "ファイルではありません";
    return "読み込めません（errno " + std::to_string(error) + "）";
}

// The entries of the file as it is now, or nothing when it is there but holds none; `reason`
// then says why.
std::optional<ordered_json> current_edits(const std::filesystem::path& path, std::string& reason) {
    const FileContent content = read_file_content(path);
    if (content.holds_nothing()) return ordered_json::object();
    if (!content.bytes) {
        reason = read_failure(content.error);
        return std::nullopt;
    }
    auto edits = parse_json_file_text(*content.bytes);
    if (edits && edits->is_object()) return with_current_keys(std::move(*edits));
    reason = edits ? "中身が JSON オブジェクトではありません" : "JSON として読めません";
    return std::nullopt;
}

// Under the file lock: the entries of the file, or none after a file that holds none was set
// aside (`moved`). Nothing when it could not be set aside; `reason` then says why it was unreadable.
std::optional<ordered_json> edits_or_set_aside(const std::filesystem::path& path, std::optional<std::filesystem::path>& moved,
                                               std::string& reason) {
    if (auto edits = current_edits(path, reason)) return edits;
    // The user's earlier corrections are kept in the moved file, never overwritten.
    moved = set_aside(path);
    if (!moved) return std::nullopt;
    return ordered_json::object();
}

}  // namespace

LoadedEdits load_edits(const std::filesystem::path& path) {
    std::string reason;
    if (auto edits = current_edits(path, reason)) return {std::move(*edits), std::nullopt};
    const FileLock lock(path);
    LoadedEdits loaded;
    // Read again under the lock: another instance may have set the file aside meanwhile.
    loaded.edits = edits_or_set_aside(path, loaded.set_aside, reason).value_or(ordered_json::object());
    return loaded;
}

std::optional<SavedCorrection> find_correction(const ordered_json& edits, const std::string& key) {
    if (!edits.is_object()) return std::nullopt;
    const auto entry = edits.find(key);
    if (entry == edits.end() || !entry->is_object()) return std::nullopt;
    const auto rows = entry->find("rows");
    if (rows == entry->end() || !rows->is_array() || rows->empty()) return std::nullopt;
    const auto saved = entry->find("saved");
    return SavedCorrection{rows_from_json(*rows),
                           saved != entry->end() && saved->is_string() ? saved->get<std::string>() : std::string()};
}

std::optional<SavedCorrection> find_search_correction(const ordered_json& edits, std::string_view word,
                                                      const std::optional<std::string>& dict, bool dict_is_default) {
    auto found = find_correction(edits, edit_key(word, dict));
    if (found || !dict || !dict_is_default) return found;
    return find_correction(edits, edit_key(word, std::nullopt));
}

void write_edits(const std::filesystem::path& path, const ordered_json& edits) {
    if (!write_file_atomically(path, write_json(edits, JsonEscape::Utf8))) {
        throw RuntimeError(path.string() + " に書き込めませんでした。");
    }
}

std::optional<std::filesystem::path> save_correction(const std::filesystem::path& path, const std::string& key,
                                                     const std::string& word, const std::vector<ResultRow>& rows,
                                                     const std::string& saved) {
    const FileLock lock(path);
    std::string reason;
    std::optional<std::filesystem::path> moved;
    std::optional<ordered_json> edits = edits_or_set_aside(path, moved, reason);
    if (!edits) throw RuntimeError(path.string() + " を読めず（" + reason + "）、別名に移すこともできませんでした。");
    ordered_json entry = ordered_json::object();
    entry["word"] = word;
    entry["rows"] = rows_to_json(rows);
    entry["saved"] = saved;
    (*edits)[key] = std::move(entry);
    write_edits(path, *edits);
    return moved;
}

std::string saved_timestamp(std::chrono::system_clock::time_point when) {
    return local_time_text(std::chrono::system_clock::to_time_t(when), "%Y-%m-%dT%H:%M:%S");
}

}  // namespace vokra

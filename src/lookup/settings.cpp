/*
 * Loads the settings file into an ordered JSON object, answers typed questions about it and writes
 * the whole object back. The constructor sorts what it finds into nothing, a usable object or
 * unread content, and that outcome steers write(): unread content has to be backed up first, or
 * nothing is written. Setters and take() change memory alone, so a change reaches the file only
 * with the next write().
 */
#include "lookup/settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "lookup/engines.h"
#include "lookup/size_rules.h"
#include "core/files.h"
#include "core/json_reader.h"
#include "core/whitespace.h"

namespace vokra {

namespace {

// Far enough outside MIN_SIZE..MAX_SIZE that the clamp gives the same result, and small enough
// that no conversion overflows.
constexpr long long SIZE_BOUND = 1000000;

// The member that came after the others.
constexpr const char* CYRILLIC_INPUT = "cyrillic_input";

int bounded(long long n) { return static_cast<int>(std::clamp(n, -SIZE_BOUND, SIZE_BOUND)); }

std::optional<int> size_from_text(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign ends up here as well: "-" is empty once its sign is removed.
    if (text.empty()) return std::nullopt;
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capped at every digit, so n never passes 10,000,009 before the cap and a string of any
        // length cannot overflow it.
        n = std::min(n * 10 + (c - '0'), SIZE_BOUND);
    }
    return bounded(negative ? -n : n);
}

}  // namespace

bool is_on(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::null: return false;
        case nlohmann::ordered_json::value_t::boolean: return value.get<bool>();
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float: return value.get<double>() != 0.0;
        case nlohmann::ordered_json::value_t::string: return !value.get_ref<const std::string&>().empty();
        case nlohmann::ordered_json::value_t::array:
        case nlohmann::ordered_json::value_t::object: return !value.empty();
        // A binary value that json_number gives no number for counts as on.
        case nlohmann::ordered_json::value_t::binary: return json_number(value).value_or(1.0) != 0.0;
        default: return true;
    }
}

std::optional<int> size_value(const nlohmann::ordered_json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (const auto number = json_number(value)) {
        const double bound = static_cast<double>(SIZE_BOUND);
        // Clamped while still a double, because casting one beyond the range of long long is
        // undefined. 18.9 gives 18, -3.7 gives -3 and 1e300 gives 1000000.
        return bounded(static_cast<long long>(std::clamp(std::trunc(*number), -bound, bound)));
    }
    if (value.is_string()) return size_from_text(value.get_ref<const std::string&>());
    return std::nullopt;
}

Settings::Settings(std::filesystem::path path) : path_(std::move(path)), conf_(nlohmann::ordered_json::object()) {
    FileContent content = read_file_content(path_);
    // Leaves unread_ unset, so the first write makes no backup.
    if (content.holds_nothing()) return;
    auto parsed = content.bytes ? parse_json_file_text(*content.bytes) : std::nullopt;
    if (parsed && parsed->is_object()) {
        conf_ = std::move(*parsed);
        // The raw text is kept, not a fresh serialisation, so a file laid out differently from
        // write_json's output is rewritten by the next write.
        on_disk_ = std::move(*content.bytes);
    } else {
        unread_ = std::move(content);
    }
}

int Settings::size() const {
    const auto it = conf_.find("font_size");
    if (it == conf_.end()) return DEFAULT_SIZE;
    return size_value(*it).value_or(DEFAULT_SIZE);
}

std::size_t Settings::engine() const {
    const auto it = conf_.find("engine");
    if (it == conf_.end() || !it->is_string()) return 0;
    const auto& code = it->get_ref<const std::string&>();
    const auto found = std::find_if(std::begin(ENGINES), std::end(ENGINES), [&](const Engine& e) { return e.code == code; });
    // A code that no engine has falls back to index 0, the same as a missing member.
    return found == std::end(ENGINES) ? 0 : static_cast<std::size_t>(found - std::begin(ENGINES));
}

bool Settings::flag(std::string_view member, bool absent) const {
    const auto it = conf_.find(member);
    return it == conf_.end() ? absent : is_on(*it);
}

bool Settings::keep_en() const { return flag("keep_en", false); }

bool Settings::remember_keys() const { return flag("remember_keys", true); }

bool Settings::cyrillic_input() const { return flag(CYRILLIC_INPUT, false); }

std::optional<std::string> Settings::take(std::string_view member) {
    const auto it = conf_.find(member);
    if (it == conf_.end()) return std::nullopt;
    std::optional<std::string> text;
    if (it->is_string()) text = it->get<std::string>();
    // The member goes even when it was no string; the caller then gets nothing, and the value is
    // lost with the next write.
    conf_.erase(it);
    return text;
}

// ordered_json keeps members in order of insertion, and assigning to an existing one leaves it in
// place. Only a new member added while "cyrillic_input" exists needs more: that one is taken out
// and appended again behind it.
void Settings::set_earlier(const char* member, nlohmann::ordered_json value) {
    const auto later = conf_.find(CYRILLIC_INPUT);
    if (later == conf_.end() || conf_.contains(member)) {
        conf_[member] = std::move(value);
        return;
    }
    // Moved out before the erase, which destroys the element that the iterator points to.
    nlohmann::ordered_json kept = std::move(*later);
    conf_.erase(later);
    conf_[member] = std::move(value);
    conf_[CYRILLIC_INPUT] = std::move(kept);
}

void Settings::set_size(int n) { set_earlier("font_size", n); }

void Settings::set_choices(std::string_view engine, bool keep_en, bool remember_keys) {
    set_earlier("engine", engine);
    set_earlier("keep_en", keep_en);
    set_earlier("remember_keys", remember_keys);
}

void Settings::set_cyrillic_input(bool on) { conf_[CYRILLIC_INPUT] = on; }

// Needs unread_ to be set, which write() checks before calling.
bool Settings::back_up_unread_file() {
    std::filesystem::path backup = path_;
    backup += SETTINGS_BACKUP_SUFFIX;
    // With the bytes in memory the original stays where it is until write() replaces it; without
    // them a rename keeps the content unseen. No call may come between the rename and the errno
    // test below, as it could overwrite errno.
    const bool copied = unread_->bytes ? static_cast<bool>(write_file_atomically(backup, *unread_->bytes))
                                       : std::rename(path_.c_str(), backup.c_str()) == 0;
    // A file that has gone meanwhile leaves nothing to keep.
    const bool kept = copied || (!unread_->bytes && errno == ENOENT);
    // Set only when a backup was really made: a file that vanished lets the write go on but gives
    // the user no notice.
    if (copied) set_aside_ = std::move(backup);
    if (kept) unread_.reset();
    return kept;
}

// The exchange empties the member, so a second call returns nothing until another backup is made.
std::optional<std::filesystem::path> Settings::take_set_aside() { return std::exchange(set_aside_, std::nullopt); }

void Settings::write(JsonEscape escape) {
    // After a failed backup unread_ stays set, so this write is dropped and the next one tries the
    // backup again.
    if (unread_ && !back_up_unread_file()) return;
    std::string text = write_json(conf_, escape);
    // Each search writes the settings, and a write waits for the disk twice; reading is cheap.
    if (text == on_disk_ && read_file_content(path_).bytes == text) return;
    // on_disk_ changes only after a successful write; otherwise a failed text would pass for the
    // one last written.
    if (write_file_atomically(path_, text)) on_disk_ = std::move(text);
}

}  // namespace vokra

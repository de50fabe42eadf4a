#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/json_writer.h"

namespace vokra {

inline constexpr const char* SETTINGS_FILE = ".vokra_ja.json";
inline constexpr const char* SETTINGS_BACKUP_SUFFIX = ".bak";

// The settings file and `conf`, its in-memory form. Members that the window does not name are
// carried over in their place; every write writes the whole object.
class Settings {
public:
    // Reads the file; a file that cannot be read or holds no JSON object counts as empty, and
    // the first write copies it to path + ".bak" before replacing it.
    explicit Settings(std::filesystem::path path);

    const nlohmann::ordered_json& conf() const { return conf_; }

    int size() const;             // "font_size" as stored (not clamped), or the default size
    std::size_t engine() const;   // index into ENGINES of "engine", or 0
    bool keep_en() const;         // "keep_en", off when absent
    bool remember_keys() const;   // "remember_keys", on when absent
    bool cyrillic_input() const;  // "cyrillic_input", off when absent

    // Removes a member and returns its text if it was a string.
    std::optional<std::string> take(std::string_view member);

    void set_size(int n);
    void set_choices(std::string_view engine, bool keep_en, bool remember_keys);
    // The latest member: it stays after those named above, even when they are added later.
    void set_cyrillic_input(bool on);

    // Writes the whole of `conf`, unless the file holds it already, as this object read or
    // wrote it; a failure is ignored. A file that could not be read is only replaced once it
    // has been copied aside.
    void write(JsonEscape escape);

    // The ".bak" file that a write has just copied the unread file to, given once, so that the
    // user is told that the settings started afresh and where the old ones are.
    std::optional<std::filesystem::path> take_set_aside();

private:
    bool flag(std::string_view member, bool absent) const;
    // Sets a member named before "cyrillic_input"; a new one goes in before it.
    void set_earlier(const char* member, nlohmann::ordered_json value);
    // Copies, or where it cannot be read moves, the unread file to path + ".bak".
    bool back_up_unread_file();

    std::filesystem::path path_;
    nlohmann::ordered_json conf_;
    // The file as found when it was there but could not be read as an object: it is kept in
    // the ".bak" file before the first write replaces it.
    std::optional<FileContent> unread_;
    std::optional<std::filesystem::path> set_aside_;
    std::string on_disk_;  // the file's text as last read or written
};

// false, null, zero, "", [] and {} are off; every other value is on.
bool is_on(const nlohmann::ordered_json& value);

// "font_size" as a whole number: numbers cut toward zero, booleans as 1 and 0, a string of
// decimal digits with an optional sign and white space around it; nothing for anything else.
std::optional<int> size_value(const nlohmann::ordered_json& value);

}  // namespace vokra

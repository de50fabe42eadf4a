#include "lookup/edit_key_refold.h"

#include <string>

#include "core/word_chars.h"

namespace vokra {

using nlohmann::ordered_json;

namespace {

// A key is the dictionary, "|", and the folded word, which was folded as today but for its
// apostrophes.
std::string current_key(const std::string& key) {
    const auto bar = key.find('|');
    if (bar == std::string::npos) return key;
    return key.substr(0, bar + 1) + fold_apostrophes(std::string_view(key).substr(bar + 1), KEY_APOSTROPHE);
}

std::string saved_of(const ordered_json& entry) {
    if (!entry.is_object()) return {};
    const auto saved = entry.find("saved");
    return saved != entry.end() && saved->is_string() ? saved->get<std::string>() : std::string();
}

}  // namespace

ordered_json with_current_keys(ordered_json edits) {
    bool current = true;
    for (const auto& [key, value] : edits.items()) current = current && current_key(key) == key;
    if (current) return edits;
    ordered_json keyed = ordered_json::object();
    for (auto& [key, value] : edits.items()) {
        const std::string now = current_key(key);
        const auto there = keyed.find(now);
        // "YYYY-MM-DDTHH:MM:SS" compares as the times do.
        if (there == keyed.end()) {
            keyed[now] = std::move(value);
        } else if (saved_of(value) > saved_of(*there)) {
            *there = std::move(value);
        }
    }
    return keyed;
}

}  // namespace vokra

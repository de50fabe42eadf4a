/*
 * Keeps a list of formatting entries in which the last marker hides what came before it: add and
 * remove search back from the end and stop there. A running count of the entries that are not
 * markers is kept beside the list, so every insertion and erasure has to adjust it.
 */
#include "html/active_formatting.h"

#include <functional>

namespace vokra {

void ActiveFormatting::add(std::uint32_t id, std::string_view attributes) {
    const std::uint64_t digest = std::hash<std::string_view>{}(attributes);
    std::size_t same = 0;
    std::size_t earliest = active_.size();
    for (std::size_t i = active_.size(); i > 0 && active_[i - 1].id != MARKER_ID; --i) {
        if (active_[i - 1].id == id && active_[i - 1].attributes == digest) {
            ++same;
            earliest = i - 1;
        }
    }
    // With three equal entries the earliest makes room for the new one, so the count stays as it
    // was: 3 - 1 + 1 = 3.
    if (same >= 3) {
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(earliest));
    } else {
        ++formatting_;
    }
    active_.push_back({id, digest});
}

void ActiveFormatting::remove(std::uint32_t id) {
    for (std::size_t i = active_.size(); i > 0 && active_[i - 1].id != MARKER_ID; --i) {
        if (active_[i - 1].id == id) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --formatting_;
            return;
        }
    }
}

// Without a marker this empties the whole list, and the count falls to zero.
void ActiveFormatting::clear_to_marker() {
    while (!active_.empty()) {
        const Active entry = active_.back();
        active_.pop_back();
        if (entry.id == MARKER_ID) return;
        --formatting_;
    }
}

}  // namespace vokra

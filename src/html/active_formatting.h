#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vokra {

// The page-shape scan's list of active formatting elements, by name ids, with the markers that
// cells and objects put on it.
class ActiveFormatting {
public:
    // Noah's ark: at most three entries of the same element and attributes after the last marker.
    void add(std::uint32_t id, std::string_view attributes);
    // Takes the last entry of `id` after the last marker off, if there is one.
    void remove(std::uint32_t id);
    void add_marker() { active_.push_back({MARKER_ID, 0}); }
    // Takes the entries after the last marker off, and the marker.
    void clear_to_marker();

    // The formatting elements on the list.
    std::size_t count() const { return formatting_; }

private:
    // An entry, or a marker.
    struct Active {
        std::uint32_t id;          // MARKER_ID for a marker
        std::uint64_t attributes;  // a digest of the start tag's attributes
    };
    static constexpr std::uint32_t MARKER_ID = UINT32_MAX;

    std::vector<Active> active_;
    std::size_t formatting_ = 0;
};

}  // namespace vokra

/*
 * Each push saves in its entry the places it replaces, so that a pop restores them without a
 * search. An id must go through know before its push, and a pop needs an open element.
 */
#include "html/open_elements.h"

namespace vokra {

void OpenElements::know(std::uint32_t id) {
    // New ids start as NONE, not open; known ids keep their places.
    if (id >= innermost_.size()) innermost_.resize(id + 1, NONE);
}

void OpenElements::push(std::uint32_t id, const std::array<bool, EDGES>& edges, bool foreign) {
    const auto at = static_cast<std::uint32_t>(open_.size());
    open_.push_back({id, innermost_[id], edges_, foreign});
    innermost_[id] = at;
    for (std::size_t edge = 0; edge < EDGES; ++edge) {
        if (edges[edge]) edges_[edge] = at;
    }
    if (foreign) ++foreign_;
}

void OpenElements::pop() {
    const Open entry = open_.back();
    open_.pop_back();
    innermost_[entry.id] = entry.outer_same;
    edges_ = entry.outer_edges;
    if (entry.foreign) --foreign_;
}

void OpenElements::pop_to(std::uint32_t id) {
    while (open_.back().id != id) pop();
    pop();
}

}  // namespace vokra

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vokra {

// The page-shape scan's stack of open elements, by name ids, with what each of the parser's
// searches down the stack needs at once: the innermost open element of each name, and the
// innermost of each kind of element that stops a search.
class OpenElements {
public:
    // Scope boundaries, special elements, and the special elements that a list item's start tag
    // does not look past.
    enum Edge { SCOPE_EDGE, SPECIAL_EDGE, ITEM_EDGE, EDGES };
    static constexpr std::uint32_t NONE = UINT32_MAX;

    // Makes room for ids up to `id`.
    void know(std::uint32_t id);

    // `edges` says which edges the element is; `foreign` marks svg and math.
    void push(std::uint32_t id, const std::array<bool, EDGES>& edges, bool foreign);
    void pop();
    // Pops up to and including the innermost open element `id`, which must be open.
    void pop_to(std::uint32_t id);

    bool is_open(std::uint32_t id) const { return innermost_[id] != NONE; }
    // The place of the innermost open element `id`, or NONE.
    std::uint32_t innermost(std::uint32_t id) const { return innermost_[id]; }
    // The place of the innermost element that is the edge, or NONE.
    std::uint32_t edge(Edge edge) const { return edges_[edge]; }
    // Whether an element that is the edge stands inside the innermost open element `id`.
    bool covered(std::uint32_t id, Edge edge) const { return edges_[edge] != NONE && edges_[edge] > innermost_[id]; }
    // Open with no table, cell, button or the like inside it.
    bool in_scope(std::uint32_t id) const { return is_open(id) && !covered(id, SCOPE_EDGE); }

    std::uint32_t id_at(std::uint32_t place) const { return open_[place].id; }
    std::size_t size() const { return open_.size(); }
    bool in_foreign() const { return foreign_ > 0; }

private:
    using Places = std::array<std::uint32_t, EDGES>;
    // An open element, with the places of the next open element outside it of the same name and
    // of the innermost edges outside it.
    struct Open {
        std::uint32_t id;
        std::uint32_t outer_same;
        Places outer_edges;
        bool foreign;
    };

    std::vector<Open> open_;                // innermost last
    std::vector<std::uint32_t> innermost_;  // by id
    Places edges_{NONE, NONE, NONE};
    std::size_t foreign_ = 0;  // open svg and math elements
};

}  // namespace vokra

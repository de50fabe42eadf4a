#include "html/page_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/failure.h"
#include "core/utf8.h"
#include "html/page_shape_tags.h"

namespace vokra {

namespace {

using namespace page_shape_tags;

constexpr bool is_name_end(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '/' || c == '>';
}

constexpr bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The tags of a page, in the order that the parser's stack of open elements and its list of
// active formatting elements would see them.
class ShapeScan {
public:
    ShapeScan() {
        for (const KnownTag& tag : KNOWN_TAGS) add_known(tag);
        table_id_ = ids_.at("table");
        p_id_ = ids_.at("p");
        li_id_ = ids_.at("li");
        form_id_ = ids_.at("form");
        list_ids_ = {ids_.at("ol"), ids_.at("ul")};
    }

    // Returns false once `limits` would be passed.
    bool scan(std::string_view html, const PageShape& limits) {
        html_ = html;
        for (pos_ = 0; pos_ < html_.size();) {
            const void* lt = std::memchr(html_.data() + pos_, '<', html_.size() - pos_);
            if (!lt) break;
            pos_ = static_cast<std::size_t>(static_cast<const char*>(lt) - html_.data()) + 1;
            if (!tag()) continue;
            if (shape_.depth > limits.depth || shape_.open_formatting > limits.open_formatting) return false;
        }
        return true;
    }

    const PageShape& shape() const { return shape_; }

private:
    // An entry of the list of active formatting elements, or a marker.
    struct Active {
        std::uint32_t id;          // MARKER_ID for a marker
        std::uint64_t attributes;  // a digest of the start tag's attributes
    };
    static constexpr std::uint32_t MARKER_ID = UINT32_MAX;

    // The elements that stop a search down the open elements: scope boundaries, special
    // elements, and the special elements that a list item's start tag does not look past.
    enum Edge { SCOPE_EDGE, SPECIAL_EDGE, ITEM_EDGE, EDGES };
    using Places = std::array<std::uint32_t, EDGES>;

    // An open element, with the places in `open_` of the next open element outside it of the
    // same name and of the innermost edges outside it.
    struct Open {
        std::uint32_t id;
        std::uint32_t outer_same;
        Places outer_edges;
    };
    static constexpr std::uint32_t NONE = UINT32_MAX;

    void add_known(const KnownTag& tag) {
        ids_.emplace(std::string(tag.name), static_cast<std::uint32_t>(traits_.size()));
        traits_.push_back(tag.traits);
        innermost_.push_back(NONE);
    }

    std::uint32_t id_of(std::string_view lower_name) {
        name_.assign(lower_name);
        const auto [it, added] = ids_.try_emplace(name_, static_cast<std::uint32_t>(traits_.size()));
        if (added) {
            traits_.push_back(0);
            innermost_.push_back(NONE);
        }
        return it->second;
    }

    // At the character after "<"; returns whether a start or end tag was read.
    bool tag() {
        const std::string_view rest = html_.substr(pos_);
        if (rest.starts_with("!--")) {
            const std::size_t end = html_.find("-->", pos_ + 3);
            pos_ = end == std::string_view::npos ? html_.size() : end + 3;
            return false;
        }
        if (rest.starts_with('!') || rest.starts_with('?')) {
            skip_past('>');
            return false;
        }
        const bool end_tag = rest.starts_with('/');
        if (end_tag) ++pos_;
        if (pos_ >= html_.size() || !is_ascii_alpha(html_[pos_])) return false;
        const std::size_t name_start = pos_;
        while (pos_ < html_.size() && !is_name_end(html_[pos_])) ++pos_;
        lower_.clear();
        for (std::size_t i = name_start; i < pos_; ++i) lower_ += ascii_lower(html_[i]);
        const std::uint32_t id = id_of(lower_);
        const std::size_t attributes_start = pos_;
        const bool self_closing = skip_attributes();
        const std::string_view attributes = html_.substr(attributes_start, pos_ - attributes_start);
        if (end_tag) {
            end(id);
        } else {
            start(id, attributes, self_closing);
        }
        return true;
    }

    void skip_past(char c) {
        const std::size_t end = html_.find(c, pos_);
        pos_ = end == std::string_view::npos ? html_.size() : end + 1;
    }

    // Past the tag's ">", over quoted values; returns whether the tag ended with "/>".
    bool skip_attributes() {
        char last = 0;
        while (pos_ < html_.size()) {
            const char c = html_[pos_++];
            if (c == '>') return last == '/';
            if ((c == '"' || c == '\'') && last == '=') {
                skip_past(c);
                last = c;
                continue;
            }
            if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r') last = c;
        }
        return false;
    }

    void start(std::uint32_t id, std::string_view attributes, bool self_closing) {
        const std::uint16_t traits = traits_[id];
        if (traits & START_ENDS_CELL) close_cell();
        if (traits & (LIST_ITEM | DEF_ITEM)) close_item(traits);
        if ((traits & CLOSES_P) && in_scope(p_id_)) pop_to(p_id_);
        if ((traits & FORMATTING) && (traits & CLOSES_SAME)) {
            close_formatting(id);
            remove_formatting(id);
        }
        if (traits & FORMATTING) add_formatting(id, attributes);
        if (traits & MARKER) active_.push_back({MARKER_ID, 0});
        if (traits & RAW_TEXT) {
            skip_raw_text();
            return;
        }
        if (traits & UNNESTED) return;
        if (self_closing && foreign_ > 0) return;
        if (id == form_id_ && is_open(id)) return;  // the parser leaves out a form inside a form
        if ((traits & CLOSES_SAME) && !(traits & FORMATTING) && in_scope(id)) pop_to(id);
        if ((traits & HEADING) && !open_.empty() && (traits_[open_.back().id] & HEADING)) pop_one();
        push(id, traits);
    }

    void end(std::uint32_t id) {
        const std::uint16_t traits = traits_[id];
        if (traits & FORMATTING) {
            remove_formatting(id);
            close_formatting(id);
            return;
        }
        if (traits & END_ENDS_CELL) {
            close_cell();
        } else if (traits & MARKER) {
            clear_to_marker();
        }
        if (traits & SPECIAL) {
            if (id == li_id_ ? in_list_item_scope(id) : in_scope(id)) pop_to(id);
        } else if (is_open(id) && !covered(id, SPECIAL_EDGE)) {
            pop_to(id);
        }
    }

    void push(std::uint32_t id, std::uint16_t traits) {
        const auto at = static_cast<std::uint32_t>(open_.size());
        open_.push_back({id, innermost_[id], edges_});
        innermost_[id] = at;
        if (traits & BOUNDARY) edges_[SCOPE_EDGE] = at;
        if (traits & SPECIAL) edges_[SPECIAL_EDGE] = at;
        if ((traits & SPECIAL) && !(traits & PASSABLE)) edges_[ITEM_EDGE] = at;
        if (traits & FOREIGN) ++foreign_;
        shape_.depth = std::max(shape_.depth, open_.size());
    }

    bool is_open(std::uint32_t id) const { return innermost_[id] != NONE; }

    // Whether an edge of the kind stands inside the innermost open element `id`.
    bool covered(std::uint32_t id, Edge edge) const {
        return edges_[edge] != NONE && edges_[edge] > innermost_[id];
    }

    // Open with no table, cell, button or the like inside it.
    bool in_scope(std::uint32_t id) const { return is_open(id) && !covered(id, SCOPE_EDGE); }

    bool in_list_item_scope(std::uint32_t id) const {
        if (!in_scope(id)) return false;
        for (std::uint32_t list : list_ids_) {
            if (is_open(list) && innermost_[list] > innermost_[id]) return false;
        }
        return true;
    }

    // A list item's start tag closes the item that the innermost special element other than
    // address, div and p is, if it is one of its kind.
    void close_item(std::uint16_t traits) {
        const std::uint32_t at = edges_[ITEM_EDGE];
        if (at == NONE) return;
        const std::uint32_t item = open_[at].id;
        if (traits_[item] & traits & (LIST_ITEM | DEF_ITEM)) pop_to(item);
    }

    // The end of a formatting element closes what is open inside it, unless a special element
    // is among that: the parser then moves the block out of the formatting element and keeps it
    // open, which the scan approximates by keeping both.
    void close_formatting(std::uint32_t id) {
        if (in_scope(id) && !covered(id, SPECIAL_EDGE)) pop_to(id);
    }

    void pop_one() {
        const Open entry = open_.back();
        open_.pop_back();
        innermost_[entry.id] = entry.outer_same;
        edges_ = entry.outer_edges;
        if (traits_[entry.id] & FOREIGN) --foreign_;
    }

    void pop_to(std::uint32_t id) {
        while (open_.back().id != id) pop_one();
        pop_one();
    }

    // Noah's ark: at most three entries of the same element and attributes after the last marker.
    void add_formatting(std::uint32_t id, std::string_view attributes) {
        const std::uint64_t digest = std::hash<std::string_view>{}(attributes);
        std::size_t same = 0;
        std::size_t earliest = active_.size();
        for (std::size_t i = active_.size(); i > 0 && active_[i - 1].id != MARKER_ID; --i) {
            if (active_[i - 1].id == id && active_[i - 1].attributes == digest) {
                ++same;
                earliest = i - 1;
            }
        }
        if (same >= 3) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(earliest));
        } else {
            ++formatting_;
        }
        active_.push_back({id, digest});
        shape_.open_formatting = std::max(shape_.open_formatting, formatting_);
    }

    void remove_formatting(std::uint32_t id) {
        for (std::size_t i = active_.size(); i > 0 && active_[i - 1].id != MARKER_ID; --i) {
            if (active_[i - 1].id == id) {
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i - 1));
                --formatting_;
                return;
            }
        }
    }

    void clear_to_marker() {
        while (!active_.empty()) {
            const Active entry = active_.back();
            active_.pop_back();
            if (entry.id == MARKER_ID) return;
            --formatting_;
        }
    }

    // A cell, with what is open inside it and its marker, goes when the next cell or the end of
    // its row or table comes.
    void close_cell() {
        for (std::size_t i = open_.size(); i > 0; --i) {
            const std::uint32_t id = open_[i - 1].id;
            if (traits_[id] & CELL) {
                clear_to_marker();
                pop_to(id);
                return;
            }
            if (id == table_id_) return;
        }
    }

    // Past the end tag of the raw-text element just opened; "plaintext" never ends.
    void skip_raw_text() {
        const std::string_view name = lower_;
        if (name == "plaintext") {
            pos_ = html_.size();
            return;
        }
        for (std::size_t at = html_.find("</", pos_); at != std::string_view::npos; at = html_.find("</", at + 2)) {
            const std::size_t name_at = at + 2;
            if (name_at + name.size() > html_.size()) break;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i) same = ascii_lower(html_[name_at + i]) == name[i];
            if (same && (name_at + name.size() == html_.size() || is_name_end(html_[name_at + name.size()]))) {
                pos_ = at;
                return;
            }
        }
        pos_ = html_.size();
    }

    std::string_view html_;
    std::size_t pos_ = 0;
    std::string lower_;  // the current tag's name in lower case
    std::string name_;   // scratch for the look-up
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::uint16_t> traits_;  // by id
    std::vector<Open> open_;  // innermost last
    std::vector<std::uint32_t> innermost_;  // by id: the place in `open_` of the innermost, or NONE
    Places edges_{NONE, NONE, NONE};        // the places in `open_` of the innermost edges
    std::size_t foreign_ = 0;                 // open svg and math elements
    std::vector<Active> active_;
    std::size_t formatting_ = 0;  // elements on `active_`
    std::uint32_t table_id_ = 0;
    std::uint32_t p_id_ = 0;
    std::uint32_t li_id_ = 0;
    std::uint32_t form_id_ = 0;
    std::array<std::uint32_t, 2> list_ids_{};
    PageShape shape_;
};

}  // namespace

PageShape measure_page_shape(std::string_view html) {
    ShapeScan scan;
    scan.scan(html, PageShape{SIZE_MAX, SIZE_MAX});
    return scan.shape();
}

void check_page_shape(std::string_view html) {
    ShapeScan scan;
    if (scan.scan(html, PageShape{MAX_PAGE_DEPTH, MAX_OPEN_FORMATTING})) return;
    const std::string reason = scan.shape().depth > MAX_PAGE_DEPTH
                                   ? "タグの入れ子が" + std::to_string(MAX_PAGE_DEPTH) + "段を超えています"
                                   : "閉じていない書式タグが" + std::to_string(MAX_OPEN_FORMATTING) + "個を超えています";
    throw RuntimeError("ページが複雑すぎます（" + reason + "）");
}

}  // namespace vokra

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

    // An open element, with the places in `open_` of the next open element outside it of the
    // same name and of the innermost scope boundary outside it.
    struct Open {
        std::uint32_t id;
        std::uint32_t outer_same;
        std::uint32_t outer_boundary;
    };
    static constexpr std::uint32_t NONE = UINT32_MAX;

    void add_known(const KnownTag& tag) {
        if (tag.name == "table") table_id_ = static_cast<std::uint32_t>(traits_.size());
        if (tag.name == "p") p_id_ = static_cast<std::uint32_t>(traits_.size());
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
        if ((traits & CLOSES_P) && in_button_scope(p_id_)) pop_to(p_id_);
        if ((traits & FORMATTING) && (traits & CLOSES_SAME)) remove_formatting(id);
        if (traits & FORMATTING) add_formatting(id, attributes);
        if (traits & MARKER) active_.push_back({MARKER_ID, 0});
        if (traits & RAW_TEXT) {
            skip_raw_text();
            return;
        }
        if (traits & UNNESTED) return;
        if (self_closing && foreign_ > 0) return;
        if ((traits & CLOSES_SAME) && is_open(id)) pop_to(id);
        if ((traits & HEADING) && !open_.empty() && (traits_[open_.back().id] & HEADING)) pop_one();
        const auto at = static_cast<std::uint32_t>(open_.size());
        open_.push_back({id, innermost_[id], boundary_});
        innermost_[id] = at;
        if (traits & BOUNDARY) boundary_ = at;
        if (traits & FOREIGN) ++foreign_;
        shape_.depth = std::max(shape_.depth, open_.size());
    }

    void end(std::uint32_t id) {
        const std::uint16_t traits = traits_[id];
        if (traits & FORMATTING) remove_formatting(id);
        if (traits & END_ENDS_CELL) {
            close_cell();
        } else if (traits & MARKER) {
            clear_to_marker();
        }
        if (id == p_id_ ? in_button_scope(id) : is_open(id)) pop_to(id);
    }

    bool is_open(std::uint32_t id) const { return innermost_[id] != NONE; }

    // Open with no table, cell, button or the like between it and the current element.
    bool in_button_scope(std::uint32_t id) const {
        return is_open(id) && (boundary_ == NONE || innermost_[id] > boundary_);
    }

    void pop_one() {
        const Open entry = open_.back();
        open_.pop_back();
        innermost_[entry.id] = entry.outer_same;
        boundary_ = entry.outer_boundary;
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
    std::uint32_t boundary_ = NONE;         // the place in `open_` of the innermost scope boundary
    std::size_t foreign_ = 0;                 // open svg and math elements
    std::vector<Active> active_;
    std::size_t formatting_ = 0;  // elements on `active_`
    std::uint32_t table_id_ = 0;
    std::uint32_t p_id_ = 0;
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

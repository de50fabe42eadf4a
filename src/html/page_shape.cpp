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
#include "html/active_formatting.h"
#include "html/open_elements.h"
#include "html/page_shape_tags.h"

namespace vokra {

// Within the tags' namespace, whose names no other file sees.
namespace page_shape_tags {
namespace {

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
        td_id_ = ids_.at("td");
        th_id_ = ids_.at("th");
        p_id_ = ids_.at("p");
        li_id_ = ids_.at("li");
        form_id_ = ids_.at("form");
        ruby_id_ = ids_.at("ruby");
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
            if (shape_.depth > limits.depth || shape_.open_formatting > limits.open_formatting ||
                shape_.scope_steps > limits.scope_steps) {
                return false;
            }
        }
        return true;
    }

    const PageShape& shape() const { return shape_; }

private:
    void add_known(const KnownTag& tag) {
        ids_.emplace(std::string(tag.name), static_cast<std::uint32_t>(traits_.size()));
        traits_.push_back(tag.traits);
        open_.know(static_cast<std::uint32_t>(traits_.size() - 1));
    }

    std::uint32_t id_of(std::string_view lower_name) {
        name_.assign(lower_name);
        const auto [it, added] = ids_.try_emplace(name_, static_cast<std::uint32_t>(traits_.size()));
        if (added) {
            traits_.push_back(0);
            open_.know(it->second);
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
        const std::uint32_t traits = traits_[id];
        if (traits & START_ENDS_CELL) close_cell();
        if (traits & (LIST_ITEM | DEF_ITEM)) close_item(traits);
        if (traits & (CLOSES_P | SEEKS_P)) count_steps_to(p_id_, OpenElements::SCOPE_EDGE);
        if (traits & SEEKS_OWN) count_steps_to(id, OpenElements::SCOPE_EDGE);
        if (traits & SEEKS_RUBY) count_steps_to(ruby_id_, OpenElements::SCOPE_EDGE);
        if ((traits & CLOSES_P) && open_.in_scope(p_id_)) open_.pop_to(p_id_);
        if ((traits & FORMATTING) && (traits & CLOSES_SAME)) {
            close_formatting(id);
            active_.remove(id);
        }
        if (traits & FORMATTING) {
            active_.add(id, attributes);
            shape_.open_formatting = std::max(shape_.open_formatting, active_.count());
        }
        if (traits & MARKER) active_.add_marker();
        if (traits & RAW_TEXT) {
            skip_raw_text();
            return;
        }
        if (traits & UNNESTED) return;
        if (self_closing && open_.in_foreign()) return;
        if (id == form_id_ && open_.is_open(id)) return;  // the parser leaves out a form inside a form
        if ((traits & CLOSES_SAME) && !(traits & FORMATTING) && open_.in_scope(id)) open_.pop_to(id);
        if ((traits & HEADING) && open_.size() > 0 && (traits_[open_.id_at(open_.size() - 1)] & HEADING)) open_.pop();
        const bool special = traits & SPECIAL;
        const bool boundary = traits & BOUNDARY;
        open_.push(id, {boundary, special, special && !(traits & PASSABLE)}, traits & FOREIGN);
        shape_.depth = std::max(shape_.depth, open_.size());
    }

    void end(std::uint32_t id) {
        const std::uint32_t traits = traits_[id];
        if (traits & FORMATTING) {
            // The parser looks for the element on the stack, from the top.
            shape_.scope_steps += open_.size() - (open_.is_open(id) ? open_.innermost(id) : 0);
            active_.remove(id);
            close_formatting(id);
            return;
        }
        if (traits & END_ENDS_CELL) {
            close_cell();
        } else if (traits & MARKER) {
            active_.clear_to_marker();
        }
        if (traits & SPECIAL) {
            count_steps_to(id, OpenElements::SCOPE_EDGE);
            if (id == li_id_ ? in_list_item_scope(id) : open_.in_scope(id)) open_.pop_to(id);
            return;
        }
        count_steps_to(id, OpenElements::SPECIAL_EDGE);
        if (open_.is_open(id) && !open_.covered(id, OpenElements::SPECIAL_EDGE)) open_.pop_to(id);
    }

    // The parser looks down the open elements for `id` until it finds it or an `edge`.
    void count_steps_to(std::uint32_t id, OpenElements::Edge edge) {
        std::uint32_t stop = open_.edge(edge);
        if (open_.is_open(id) && !open_.covered(id, edge)) stop = open_.innermost(id);
        shape_.scope_steps += open_.size() - (stop == OpenElements::NONE ? 0 : stop);
    }

    bool in_list_item_scope(std::uint32_t id) const {
        if (!open_.in_scope(id)) return false;
        for (std::uint32_t list : list_ids_) {
            if (open_.is_open(list) && open_.innermost(list) > open_.innermost(id)) return false;
        }
        return true;
    }

    // A list item's start tag closes the item that the innermost special element other than
    // address, div and p is, if it is one of its kind.
    void close_item(std::uint32_t traits) {
        const std::uint32_t at = open_.edge(OpenElements::ITEM_EDGE);
        if (at == OpenElements::NONE) return;
        const std::uint32_t item = open_.id_at(at);
        if (traits_[item] & traits & (LIST_ITEM | DEF_ITEM)) open_.pop_to(item);
    }

    // The end of a formatting element closes what is open inside it, unless a special element
    // is among that: the parser then moves the block out of the formatting element and keeps it
    // open, which the scan approximates by keeping both.
    void close_formatting(std::uint32_t id) {
        if (open_.in_scope(id) && !open_.covered(id, OpenElements::SPECIAL_EDGE)) open_.pop_to(id);
    }

    // A cell, with what is open inside it and its marker, goes when the next cell or the end of
    // its row or table comes.
    // Found at once, as a page of row tags outside any table would make a search down the open
    // elements at each.
    void close_cell() {
        const std::uint32_t td = open_.innermost(td_id_);
        const std::uint32_t th = open_.innermost(th_id_);
        const std::uint32_t cell = td == OpenElements::NONE ? th : th == OpenElements::NONE ? td : std::max(td, th);
        const std::uint32_t table = open_.innermost(table_id_);
        if (cell == OpenElements::NONE || (table != OpenElements::NONE && table > cell)) return;
        active_.clear_to_marker();
        open_.pop_to(open_.id_at(cell));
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
    std::vector<std::uint32_t> traits_;  // by id
    OpenElements open_;
    ActiveFormatting active_;
    std::uint32_t table_id_ = 0;
    std::uint32_t td_id_ = 0;
    std::uint32_t th_id_ = 0;
    std::uint32_t p_id_ = 0;
    std::uint32_t li_id_ = 0;
    std::uint32_t form_id_ = 0;
    std::uint32_t ruby_id_ = 0;
    std::array<std::uint32_t, 2> list_ids_{};
    PageShape shape_;
};

}  // namespace
}  // namespace page_shape_tags

PageShape measure_page_shape(std::string_view html) {
    page_shape_tags::ShapeScan scan;
    scan.scan(html, PageShape{SIZE_MAX, SIZE_MAX, SIZE_MAX});
    return scan.shape();
}

std::size_t max_scope_steps(std::size_t html_bytes) {
    return MAX_SCOPE_STEPS_BASE + MAX_SCOPE_STEPS_PER_BYTE * html_bytes;
}

void check_page_shape(std::string_view html) {
    page_shape_tags::ShapeScan scan;
    if (scan.scan(html, PageShape{MAX_PAGE_DEPTH, MAX_OPEN_FORMATTING, max_scope_steps(html.size())})) return;
    const PageShape& shape = scan.shape();
    std::string reason;
    if (shape.depth > MAX_PAGE_DEPTH) {
        reason = "タグの入れ子が" + std::to_string(MAX_PAGE_DEPTH) + "段を超えています";
    } else if (shape.open_formatting > MAX_OPEN_FORMATTING) {
        reason = "閉じていない書式タグが" + std::to_string(MAX_OPEN_FORMATTING) + "個を超えています";
    } else {
        reason = "深い入れ子の中にタグが多すぎます";
    }
    throw RuntimeError("ページが複雑すぎます（" + reason + "）");
}

}  // namespace vokra

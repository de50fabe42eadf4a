#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vokra {

// English text to Japanese text, iterated in the order in which the texts were first added.
class TranslationCache {
public:
    using Entry = std::pair<const std::string, std::string>;

    TranslationCache() = default;
    // The order refers to the map's own nodes, which a move keeps and a copy would not.
    TranslationCache(TranslationCache&&) = default;
    TranslationCache& operator=(TranslationCache&&) = default;
    TranslationCache(const TranslationCache&) = delete;
    TranslationCache& operator=(const TranslationCache&) = delete;

    // The translation of `text`, or null.
    const std::string* find(const std::string& text) const {
        const auto it = map_.find(text);
        return it == map_.end() ? nullptr : &it->second;
    }
    bool contains(const std::string& text) const { return map_.contains(text); }

    // A text already present keeps its place and takes the new translation.
    void set(const std::string& text, std::string translation) {
        const auto [it, added] = map_.try_emplace(text, std::move(translation));
        if (added) {
            order_.push_back(&*it);
        } else {
            it->second = std::move(translation);
        }
    }

    std::size_t size() const { return order_.size(); }
    void reserve(std::size_t n) {
        map_.reserve(n);
        order_.reserve(n);
    }

    // Entries in insertion order.
    const std::vector<const Entry*>& entries() const { return order_; }

private:
    std::unordered_map<std::string, std::string> map_;
    std::vector<const Entry*> order_;  // nodes of map_, which never move
};

}  // namespace vokra

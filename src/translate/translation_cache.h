#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vokra {

// English text to Japanese text, iterated in the order in which the texts were first added,
// with the cache file's text kept in step. The entries sit in one vector with an open-addressing
// index beside it: a cache of a hundred thousand texts loads and frees in a few allocations per
// entry instead of a node each.
class TranslationCache {
public:
    using Entry = std::pair<std::string, std::string>;

    // The translation of `text`, or null; valid until the next `set`.
    const std::string* find(std::string_view text) const;
    bool contains(std::string_view text) const { return find(text) != nullptr; }

    // A text already present keeps its place and takes the new translation.
    void set(std::string text, std::string translation);
    // The same for a member read from the cache file, with its text there ("text": "ja"), which
    // is kept as it stands when it is in the writer's own form, instead of being written anew.
    void set(std::string text, std::string translation, std::string_view member_text);

    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t n);

    // Entries in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

    // The cache file's one line without its closing brace: "{", then the members "text": "ja"
    // joined by ", ". Entries are only ever added, so it grows with them and the file written
    // after every run is a copy of it; only a replaced translation makes it be built again.
    const std::string& file_text_head() const;

private:
    static constexpr std::uint64_t EMPTY = 0;

    // Adds or replaces; a new entry's member goes into the file text through `append`.
    template <typename AppendMember>
    void put(std::string text, std::string translation, AppendMember append);

    // The slot that holds `text`, or the empty slot where it would go.
    std::size_t slot_for(std::string_view text, std::size_t hash) const;
    void rebuild_index(std::size_t slot_count);

    std::vector<Entry> entries_;
    std::vector<std::size_t> hashes_;  // of entries_[i].first, for growing the index
    mutable std::string file_text_ = "{";
    mutable bool file_text_stale_ = false;
    // EMPTY, or the high half of the text's hash above an index into entries_ plus one, so that
    // probing rarely has to look at an entry; a power of two long.
    std::vector<std::uint64_t> slots_;
};

}  // namespace vokra

/*
 * Keeps translations in a vector in insertion order and finds them through a separate table of
 * 64-bit slots with linear probing. Lookups and insertions both go through slot_for; put also
 * extends the cached JSON text, unless a replacement has made it stale, in which case
 * file_text_head rebuilds it. Entries are never removed, so a probe can stop at the first empty
 * slot.
 */
#include "translate/translation_cache.h"

#include <functional>

#include "core/json_writer.h"

namespace vokra {

namespace {

std::size_t hash_of(std::string_view text) { return std::hash<std::string_view>{}(text); }

// Where size_t has 32 bits the tag is 0, and probing relies on comparing the texts.
std::uint64_t tag_of(std::size_t hash) { return static_cast<std::uint64_t>(hash) >> 32; }
// The plus one keeps a used slot apart from EMPTY: tag 0 with index 0 gives 1. The index must stay
// below 2^32 - 1 to fit the low half.
std::uint64_t slot_value(std::size_t hash, std::size_t index) { return tag_of(hash) << 32 | (index + 1); }
std::size_t index_of(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }

void append_member(std::string& out, const TranslationCache::Entry& entry) {
    append_json_string(out, entry.first);
    out += ": ";
    append_json_string(out, entry.second);
}

// Room for `entries` at a load of at most one half.
std::size_t slots_needed(std::size_t entries) {
    // Eight entries fit in 16 slots; a ninth asks for 32.
    std::size_t n = 16;
    while (n < entries * 2) n *= 2;
    return n;
}

}  // namespace

std::size_t TranslationCache::slot_for(std::string_view text, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The loop ends because at half load there is always an empty slot. slots_ must not be empty
    // here, or the mask would wrap; find checks this and put grows the table first.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t held = slots_[slot];
        if (held == EMPTY) return slot;
        if (held >> 32 == tag_of(hash) && entries_[index_of(held)].first == text) return slot;
    }
}

const std::string* TranslationCache::find(std::string_view text) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t held = slots_[slot_for(text, hash_of(text))];
    return held == EMPTY ? nullptr : &entries_[index_of(held)].second;
}

template <typename AppendMember>
void TranslationCache::put(std::string text, std::string translation, AppendMember append) {
    // Growing comes before the probe, since a rebuild moves entries to other slots and would
    // invalidate `slot`.
    if (slots_.size() < slots_needed(entries_.size() + 1)) rebuild_index(slots_needed(entries_.size() + 1));
    const std::size_t hash = hash_of(text);
    const std::size_t slot = slot_for(text, hash);
    if (slots_[slot] != EMPTY) {
        const std::size_t index = index_of(slots_[slot]);
        entries_[index].second = std::move(translation);
        file_text_stale_ = true;
        return;
    }
    entries_.emplace_back(std::move(text), std::move(translation));
    hashes_.push_back(hash);
    // Once the text is stale the new member is left out, as the rebuild writes every entry anyway.
    if (!file_text_stale_) {
        if (entries_.size() > 1) file_text_ += ", ";
        append(entries_.back());
    }
    slots_[slot] = slot_value(hash, entries_.size() - 1);
}

void TranslationCache::set(std::string text, std::string translation) {
    put(std::move(text), std::move(translation), [this](const Entry& entry) { append_member(file_text_, entry); });
}

void TranslationCache::set(std::string text, std::string translation, std::string_view member_text) {
    put(std::move(text), std::move(translation), [&](const Entry&) { file_text_ += member_text; });
}

void TranslationCache::reserve(std::size_t n) {
    entries_.reserve(n);
    hashes_.reserve(n);
    if (slots_.size() < slots_needed(n)) rebuild_index(slots_needed(n));
}

const std::string& TranslationCache::file_text_head() const {
    if (file_text_stale_) {
        file_text_.assign(1, '{');
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (i > 0) file_text_ += ", ";
            append_member(file_text_, entries_[i]);
        }
        file_text_stale_ = false;
    }
    return file_text_;
}

void TranslationCache::rebuild_index(std::size_t slot_count) {
    slots_.assign(slot_count, EMPTY);
    const std::size_t mask = slot_count - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The texts are already distinct, so the first free slot will do and no text is compared
        // or hashed again.
        std::size_t slot = hashes_[i] & mask;
        while (slots_[slot] != EMPTY) slot = (slot + 1) & mask;
        slots_[slot] = slot_value(hashes_[i], i);
    }
}

}  // namespace vokra

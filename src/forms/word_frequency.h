#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vokra {

// How common each word form is: the ranks of a list of words, one a line, most frequent first
// (data/uk_frequency.txt, from OpenSubtitles). A missing or unreadable list ranks nothing, and every
// word then comes in the order it was given.
class WordFrequency {
public:
    WordFrequency() = default;
    explicit WordFrequency(const std::string& path);

    // 0 for the most frequent word; nothing for a word the list lacks in its own case and in
    // lower case.
    std::optional<std::size_t> rank(std::string_view word) const;
    bool empty() const noexcept { return ranks_.empty(); }

    // `words` ordered by rank, those the list lacks after the others, ties in their own order.
    void sort(std::vector<std::string>& words) const;

private:
    std::unordered_map<std::string, std::size_t> ranks_;
};

}  // namespace vokra

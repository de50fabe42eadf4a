#include "forms/word_frequency.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "forms/lower_case.h"

namespace vokra {

WordFrequency::WordFrequency(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    while (std::getline(in, word)) {
        if (!word.empty() && word.back() == '\r') word.pop_back();
        if (!word.empty()) ranks_.try_emplace(word, ranks_.size());
    }
}

std::optional<std::size_t> WordFrequency::rank(std::string_view word) const {
    // The list is in lower case: "Київ" ranks as київ.
    auto it = ranks_.find(std::string(word));
    if (it == ranks_.end()) it = ranks_.find(lower_case(word));
    if (it == ranks_.end()) return std::nullopt;
    return it->second;
}

void WordFrequency::sort(std::vector<std::string>& words) const {
    const auto key = [this](const std::string& word) {
        return rank(word).value_or(std::numeric_limits<std::size_t>::max());
    };
    std::stable_sort(words.begin(), words.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

}  // namespace vokra

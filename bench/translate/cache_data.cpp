/*
 * Makes a translation cache of a chosen size from random phrases. make_cache draws both the
 * English keys and the Japanese values through phrase from one generator, so an added or reordered
 * draw changes the entries after it.
 */
#include "cache_data.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace vokra {

namespace {

// The size has to match the list: a word too few would leave an empty view that phrase could draw.
constexpr std::array<std::string_view, 48> WORDS = {
    "house", "home", "small", "old", "to keep", "to take", "care", "of", "the", "a", "heavy", "rain",
    "river", "bank", "to set up", "shelter", "family", "household", "quickly", "bright", "light", "to bring",
    "down", "on fire", "cards", "plan", "noble", "dynasty", "audience", "hall", "theatre", "full",
    "to store", "safe", "place", "plants", "indoor", "living", "room", "building", "to stay", "brother",
    "(fig.)", "to live", "to dwell", "cottage", "hut", "roof"};

// Hiragana, katakana and common kanji, as a translation shows them.
constexpr std::array<std::string_view, 40> JAPANESE = {
    "家", "住宅", "小さな", "古い", "保つ", "取る", "世話", "の", "を", "に", "大雨", "川", "岸", "設立する",
    "避難所", "家族", "世帯", "素早く", "明るい", "光", "持ってくる", "下へ", "燃えて", "カード", "計画", "高貴な",
    "王朝", "観客", "ホール", "劇場", "満員の", "保管する", "安全な", "場所", "植物", "室内の", "居間", "建物",
    "滞在する", "兄弟"};

template <typename Words>
std::string phrase(std::mt19937& rng, const Words& words, int min_words, int max_words, std::string_view gap) {
    std::uniform_int_distribution<int> count(min_words, max_words);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::string out;
    // Words are drawn with replacement, so one may occur twice in a phrase.
    for (int n = count(rng); n > 0; --n) {
        if (!out.empty()) out += gap;
        out += words[pick(rng)];
    }
    return out;
}

}  // namespace

TranslationCache make_cache(int entries) {
    std::mt19937 rng(20240518);
    TranslationCache cache;
    cache.reserve(static_cast<std::size_t>(entries));
    while (cache.size() < static_cast<std::size_t>(entries)) {
        std::string english = phrase(rng, WORDS, 1, 5, " ");
        // About one key in four gets a second part, which brings the longest to eight picks.
        if (rng() % 4 == 0) english += "; " + phrase(rng, WORDS, 1, 3, " ");
        // A repeated key is dropped before its Japanese is drawn and does not count towards the
        // size, so the loop goes on until the keys are distinct.
        if (cache.contains(english)) continue;
        cache.set(english, phrase(rng, JAPANESE, 1, 5, ""));
    }
    return cache;
}

}  // namespace vokra

/*
 * Checks a map from text to translation that can be searched by text and also read as a list in
 * insertion order. Small hand-made entries cover replacement and exact matching, and thousands of
 * generated ones cover growth.
 */
#include "translate/translation_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace vokra {
namespace {

TEST(TranslationCache, KeepsInsertionOrderAndReplacesInPlace) {
    TranslationCache cache;
    EXPECT_EQ(cache.find("a"), nullptr);
    cache.set("b", "B");
    cache.set("a", "A");
    cache.set("", "empty");
    // Setting "b" again changes its value but not its place: it stays ahead of "a".
    cache.set("b", "B2");
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.entries(), (std::vector<TranslationCache::Entry>{{"b", "B2"}, {"a", "A"}, {"", "empty"}}));
    ASSERT_NE(cache.find(""), nullptr);
    EXPECT_EQ(*cache.find(""), "empty");
    EXPECT_FALSE(cache.contains("c"));
    // Keys match exactly, with no trimming.
    EXPECT_FALSE(cache.contains("a "));
}

// Growth of the index past many sizes, every text still found and in its place.
TEST(TranslationCache, FindsEveryTextAcrossGrowth) {
    TranslationCache cache;
    constexpr int ITEM_COUNT = 5000;
    for (int i = 0; i < ITEM_COUNT; ++i) cache.set("text " + std::to_string(i), std::to_string(i));
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const std::string* found = cache.find("text " + std::to_string(i));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, std::to_string(i));
        // Growth must not reorder the entries.
        EXPECT_EQ(cache.entries()[static_cast<std::size_t>(i)].first, "text " + std::to_string(i));
    }
    EXPECT_FALSE(cache.contains("text " + std::to_string(ITEM_COUNT)));

    TranslationCache reserved;
    // reserve() sets no limit: 40 entries follow a reservation for 3.
    reserved.reserve(3);
    for (int i = 0; i < 40; ++i) reserved.set(std::to_string(i), "x");
    EXPECT_EQ(reserved.size(), 40u);
    EXPECT_TRUE(reserved.contains("39"));
}

}  // namespace
}  // namespace vokra

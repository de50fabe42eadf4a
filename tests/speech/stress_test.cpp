/*
 * Checks place_stress, which takes phonemes separated by "|" and moves the primary stress to the
 * vowels chosen by number. The spelling goes in as well, because a reduced sound does not show
 * which full vowel it must turn back into. The remaining tests cover the helpers that recognise
 * vowel groups and strip the separators.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "speech/stress.h"

namespace vokra {
namespace {

struct PlaceCase {
    const char* name;
    std::string phonemes;  // as espeak 1.51 writes the unmarked word
    std::u32string letters;
    std::vector<std::size_t> marked;
    // Empty when the phonemes cannot be matched to the spelling.
    std::optional<std::string> expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceStressTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceStressTest, MovesThePrimaryStress) {
    const auto& c = GetParam();
    EXPECT_EQ(place_stress(c.phonemes, c.letters, c.marked), c.expected);
}

// For "помилка" with vowel 0, "V" is the reduced о, so it becomes "'o" and "'i" loses its mark.
// Counting runs from the end: "z|'E|'i|s|t|i" has three vowel groups for the two vowels of
// "зїсти", and vowel 1 is still the last "i". One group for the three vowels of "кіота" is too few
// and gives no result.
INSTANTIATE_TEST_SUITE_P(Words, PlaceStressTest, ::testing::Values(
    PlaceCase{"o_gains_a_loses", "z|a|m|'o|k", U"замок", {0}, "z|'A|m|V|k"},
    PlaceCase{"already_there", "z|a|m|'o|k", U"замок", {1}, "z|a|m|'o|k"},
    PlaceCase{"reduced_o_restored", "p|V|m|'i|l|k|a", U"помилка", {0}, "p|'o|m|i|l|k|a"},
    PlaceCase{"e_from_i", "b|i|r|'e|z|a", U"береза", {0}, "b|'e|r|i|z|a"},
    PlaceCase{"epenthetic_vowel_not_counted", "d|'o|b|@-|r|i|j", U"добрий", {1}, "d|V|b|@-|r|'i|j"},
    PlaceCase{"yot_vowel_group", "j|a|b|l|'u|k|V", U"йаблуко", {0}, "j|'A|b|l|u|k|V"},
    PlaceCase{"secondary_becomes_primary", "p|,o|'i|k", U"поік", {0}, "p|'o|i|k"},
    PlaceCase{"two_marks", "@-|r|V|Z|'E|v|V", U"рожево", {0, 2}, "@-|r|'o|Z|i|v|'o"},
    PlaceCase{"spelled_letters_matched_from_the_end", "z|'E|'i|s|t|i", U"зїсти", {1}, "z|E|i|s|t|'i"},
    PlaceCase{"fewer_vowel_groups_than_letters", "k|'i|t", U"кіота", {1}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// "@" is a syllable but "@-" is not, which keeps the inserted sound in "d|'o|b|@-|r|i|j" from
// shifting the count.
TEST(VowelGroups, TellSyllablesFromTheRest) {
    for (const char* vowel : {"a", "A", "'o", "V", ",E", "i", "u", "ja", "'ju", "y", "@"})
        EXPECT_TRUE(is_vowel_group(vowel)) << vowel;
    for (const char* other : {"@-", "j", "tS;", "S;", "n_", "_:", "Z", "ts"})
        EXPECT_FALSE(is_vowel_group(other)) << other;
}

TEST(VowelGroups, SeparatorsRemovedForPeople) { EXPECT_EQ(without_separators("p|'o|m|i l|k|a"), "p'omi lka"); }

}  // namespace
}  // namespace vokra

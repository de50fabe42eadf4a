#include <gtest/gtest.h>

#include <string>

#include "lookup/text_or_word.h"

namespace vokra {
namespace {

TEST(TextOrWord, MoreThanTwelveWordsAreATextToRead) {
    struct Case {
        std::string request;
        bool text;
    };
    const Case cases[] = {
        {"кіт", false},
        {"", false},
        {"один два три чотири п'ять шість сім вісім дев'ять десять одинадцять дванадцять", false},
        {"один два три чотири п'ять шість сім вісім дев'ять десять одинадцять дванадцять тринадцять", true},
        // However the words are parted: line feeds, tabs, ideographic spaces.
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13", true},
        {"1\t2　3 4 5 6 7 8 9 10 11 12 13", true},
        {"   один    два   ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_text_to_read(c.request), c.text) << c.request;
}

}  // namespace
}  // namespace vokra

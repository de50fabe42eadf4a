#include <gtest/gtest.h>

#include <string>

#include "lookup/search_word.h"

namespace vokra {
namespace {

TEST(SearchWord, StressMarksAndOuterBlanksGo) {
    const struct {
        const char* typed;
        const char* word;
    } cases[] = {
        {"сло\u0301во", "слово"},
        {"  кі\u0301т\t", "кіт"},
        {"\u0301сло\u0301\u0301во\u0301", "слово"},
        {"и\u0306од", "и\u0306од"},        // another combining mark stays
        {"за\u0300мок", "за\u0300мок"},    // so does the grave accent
        {"слово", "слово"},
        {" \u0301 ", ""},
        {"", ""},
        {"a\xCC", "a\xCC"},                // a broken sequence is left as it is
    };
    for (const auto& c : cases) EXPECT_EQ(search_word(c.typed), c.word) << c.typed;
}

}  // namespace
}  // namespace vokra

/*
 * Checks the order in which forms_to_try offers base forms for lookup. The first test takes forms
 * and frequencies from the real dictionary and compares only the start of the result. The second
 * passes hand-written forms with an empty frequency list, which leaves letter case and the given
 * order to decide, and compares the whole result.
 */
#include "forms/forms_to_try.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/word_frequency.h"
#include "support/uk_dictionary.h"

namespace vokra {
namespace {

struct TryCase {
    std::string typed;
    std::vector<std::string> tried_first;  // the start of what is tried, in order
};

// Words of running text whose likeliest reading Hunspell does not give first, or gives not at
// all: irregular forms and capitalised words at the start of a sentence.
TEST(FormsToTry, TheMostFrequentReadingFirst) {
    const std::vector<TryCase> cases = {
        {"року", {"рік"}},       {"роботу", {"робота"}}, {"ціни", {"ціна"}},     {"дні", {"день"}},
        {"Були", {"бути"}},      {"є", {"бути"}},        {"був", {"бути"}},      {"людей", {"люди", "людина"}},
        {"дітей", {"діти"}},     {"очі", {"око"}},       {"матері", {"мати"}},   {"може", {"могти"}},
        {"Друга", {"другий"}},     {"Станом", {"стан"}},   {"Києві", {"Київ", "кий", "Кий"}},
        {"м'ясом", {"м'ясо"}},   {"м\u2019ясом", {"м'ясо"}}, {"м\u02BCясом", {"м'ясо"}},
    };
    for (const auto& c : cases) {
        const auto& uk = test::uk_dictionary();
        auto tried = forms_to_try(c.typed, uk.base_forms(c.typed), uk.frequency());
        // Guards the resize below, which would otherwise pad a short result with empty strings
        // instead of cutting it.
        ASSERT_GE(tried.size(), c.tried_first.size()) << c.typed;
        tried.resize(c.tried_first.size());
        EXPECT_EQ(tried, c.tried_first) << c.typed;
    }
}

struct UnrankedCase {
    std::string typed;
    std::vector<std::string> base_forms;
    std::vector<std::string> tried;
};

TEST(FormsToTry, UnrankedNamesFirstForACapitalThenLowerCaseAtMostThree) {
    // For "А" the capitals В and Д lead, then б fills the third place and г and ґ drop out. A
    // capital form whose lower-case twin is also listed does not lead: "Станом" gives стан before
    // Стан.
    const std::vector<UnrankedCase> cases = {
        {"Києві", {"кий", "Київ", "Кий"}, {"Київ", "кий", "Кий"}},
        {"КИЄВІ", {"кий", "Київ", "Кий"}, {"Київ", "кий", "Кий"}},
        {"києві", {"кий", "Київ", "Кий"}, {"кий", "Київ", "Кий"}},
        {"Станом", {"Стан", "стан"}, {"стан", "Стан"}},
        {"котові", {"кіт"}, {"кіт"}},
        {"а", {"Б", "в", "Г", "ґ", "д"}, {"в", "ґ", "д"}},
        {"А", {"б", "В", "г", "Д", "ґ"}, {"В", "Д", "б"}},
        {"кіт", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(forms_to_try(c.typed, c.base_forms, WordFrequency()), c.tried) << c.typed;
}

}  // namespace
}  // namespace vokra

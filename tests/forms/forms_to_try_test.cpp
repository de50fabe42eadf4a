#include "forms/forms_to_try.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

struct TryCase {
    std::string typed;
    std::vector<std::string> base_forms;
    std::vector<std::string> tried;
};

TEST(FormsToTry, TheTypedWordsInitialCaseFirstAtMostThree) {
    const std::vector<TryCase> cases = {
        {"Києві", {"кий", "Київ", "Кий"}, {"Київ", "Кий", "кий"}},
        {"києві", {"кий", "Київ", "Кий"}, {"кий", "Київ", "Кий"}},
        {"КИЄВІ", {"кий", "Київ", "Кий"}, {"Київ", "Кий", "кий"}},
        {"Ки\u0301єві", {"кий", "Київ", "Кий"}, {"Київ", "Кий", "кий"}},
        {"котові", {"кіт"}, {"кіт"}},
        {"а", {"б", "В", "г", "ґ", "Д"}, {"б", "г", "ґ"}},
        {"А", {"б", "В", "г", "ґ", "Д"}, {"В", "Д", "б"}},
        {"'", {"Б", "в"}, {"в", "Б"}},
        {"кіт", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(forms_to_try(c.typed, c.base_forms), c.tried) << c.typed;
}

}  // namespace
}  // namespace vokra

/*
 * Checks the order in which engines are tried for each pairing of an engine code with a set of
 * keys. table() gives every code four results, matched by index with the four key sets in KEYS,
 * and the one test walks all 8 × 4 = 32 pairs. A pair with a message must throw a TranslationError
 * carrying it; a pair without one must return exactly the listed order.
 */
#include "translate/engine_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"

namespace vokra {
namespace {

using Order = std::vector<std::string>;

struct Keys {
    const char* name;
    const char* google;
    const char* deepl;
};

// The position here is the column in each table row: 0 no key, 1 Google, 2 DeepL, 3 both. A new
// key set needs a new column in all rows and a higher limit in the test's loop.
const Keys KEYS[] = {{"none", "", ""}, {"google", "G", ""}, {"deepl", "", "D"}, {"both", "G", "D"}};

constexpr const char* NO_GOOGLE = "Google APIキーが入力されていません。";
constexpr const char* NO_DEEPL = "DeepL APIキーが入力されていません。";

struct Row {
    const char* engine;
    // By KEYS: the order, or the planning message when the order is empty.
    std::vector<Order> orders;
    // A null entry means that planning succeeds and the order in the same column applies.
    std::vector<const char*> failures;
};

std::vector<Row> table() {
    // The key-less engine comes last, and with both keys Google goes before DeepL.
    const std::vector<Order> automatic = {{"free"}, {"google", "free"}, {"deepl", "free"}, {"google", "deepl", "free"}};
    const std::vector<const char*> none = {nullptr, nullptr, nullptr, nullptr};
    return {
        {"auto", automatic, none},
        {"free", {{"free"}, {"free", "google"}, {"free", "deepl"}, {"free", "google", "deepl"}}, none},
        {"google", {{}, {"google"}, {}, {"google"}}, {NO_GOOGLE, nullptr, NO_GOOGLE, nullptr}},
        {"deepl", {{}, {}, {"deepl"}, {"deepl"}}, {NO_DEEPL, NO_DEEPL, nullptr, nullptr}},
        // Codes are compared exactly; anything else is "auto".
        {"Google", automatic, none},
        {"FREE", automatic, none},
        {"", automatic, none},
        {"deepl ", automatic, none},
    };
}

TEST(PlanEngines, GivesTheOrderOfEveryCodeAndKeyCombination) {
    for (const Row& row : table()) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string where = std::string("engine '") + row.engine + "', keys " + KEYS[k].name;
            if (row.failures[k]) {
                try {
                    plan_engines(row.engine, KEYS[k].google, KEYS[k].deepl);
                    // Reached just when nothing was thrown. ADD_FAILURE records the failure
                    // without throwing, so the handler below is not entered.
                    ADD_FAILURE() << where << ": no failure";
                } catch (const TranslationError& e) {
                    EXPECT_EQ(e.message(), row.failures[k]) << where;
                    EXPECT_EQ(e.kind(), "TranslationError");
                }
            } else {
                EXPECT_EQ(plan_engines(row.engine, KEYS[k].google, KEYS[k].deepl), row.orders[k]) << where;
            }
        }
    }
}

}  // namespace
}  // namespace vokra

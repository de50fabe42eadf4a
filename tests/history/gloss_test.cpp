/*
 * Runs gloss_of() over a table of result rows and compares the short gloss that it picks from
 * them.
 */
#include "history/gloss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokra {
namespace {

struct GlossCase {
    const char* what;
    std::vector<ResultRow> rows;
    std::string gloss;
};

TEST(Gloss, TheFirstMeaningOfTheBodyRows) {
    // The limit counts characters, not bytes: of the fifteen kana in the cut case twelve remain,
    // which are 36 bytes of UTF-8.
    const std::vector<GlossCase> cases = {
        {"labels are passed over",
         {{"body", {{false, "кіт n. pl. colloq. "}, {true, "名"}, {true, " 複 "}, {true, "口語"}, {false, " cat"}, {true, "猫"}}}},
         "猫"},
        {"heads are passed over", {{"head", {{true, "見出し"}}}, {"text", {{true, "本文"}}}}, "本文"},
        {"the first of several meanings", {{"body", {{true, "家、家庭; 住まい"}}}}, "家"},
        {"up to a separator", {{"body", {{true, "勉強する; 学ぶ"}}}}, "勉強する"},
        {"a separator first is no meaning", {{"body", {{true, "、"}, {true, " 犬 "}}}}, "犬"},
        {"cut to twelve characters", {{"body", {{true, "あいうえおかきくけこさしすせそ"}}}}, "あいうえおかきくけこさし"},
        {"Ukrainian is no translation", {{"body", {{false, "кіт"}}}, {"body", {{false, "1."}, {true, "猫"}}}}, "猫"},
        {"nothing translated", {{"head", {{false, "кіт"}}}, {"body", {{false, "cat"}, {true, "  "}}}}, ""},
        {"no rows", {}, ""},
    };
    // EXPECT, not ASSERT, so one wrong case does not hide those after it; its description tells
    // which it was.
    for (const GlossCase& c : cases) EXPECT_EQ(gloss_of(c.rows), c.gloss) << c.what;
}

}  // namespace
}  // namespace vokra

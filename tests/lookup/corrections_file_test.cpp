#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lookup/corrections_file.h"

namespace vokra {
namespace {

using Json = nlohmann::ordered_json;

// One entry whose only row says which key it was saved under.
Json entry(const std::string& text) {
    return Json::parse(R"({"word": "кіт", "rows": [["body", [[false, ")" + text + R"("]]]], "saved": "2026-01-02T03:04:05"})");
}

struct FindCase {
    const char* name;
    Json edits;
    std::optional<std::string> dict;
    bool dict_is_default;
    std::optional<std::string> found;  // the text of the row shown, or nothing
};

class FindSearchCorrection : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindSearchCorrection, FallsBackToNoDictionaryOnlyForTheDefaultOne) {
    const FindCase& c = GetParam();
    const auto found = find_search_correction(c.edits, "Кіт", c.dict, c.dict_is_default);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) return;
    ASSERT_EQ(found->rows.size(), 1u);
    EXPECT_EQ(found->rows[0].pieces.at(0).text, *c.found);
    EXPECT_EQ(found->saved, "2026-01-02T03:04:05");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindSearchCorrection,
    ::testing::Values(
        FindCase{"OwnKeyFirst", Json{{"None|кіт", entry("none")}, {"en-uk|кіт", entry("own")}}, "en-uk", true, "own"},
        FindCase{"NoneForTheDefault", Json{{"None|кіт", entry("none")}}, "en-uk", true, "none"},
        FindCase{"NotForAnotherDictionary", Json{{"None|кіт", entry("none")}}, "uk-en", false, std::nullopt},
        FindCase{"WithoutADictionaryAsBefore", Json{{"None|кіт", entry("none")}}, std::nullopt, false, "none"},
        FindCase{"WithoutADictionaryNothingElse", Json{{"en-uk|кіт", entry("own")}}, std::nullopt, false, std::nullopt},
        FindCase{"AnEmptyOwnEntryFallsBack",
                 Json{{"en-uk|кіт", Json{{"word", "кіт"}, {"rows", Json::array()}}}, {"None|кіт", entry("none")}},
                 "en-uk", true, "none"},
        FindCase{"OtherWordsAreNotFound", Json{{"None|кот", entry("none")}}, "en-uk", true, std::nullopt},
        FindCase{"NoObject", Json::array({"None|кіт"}), "en-uk", true, std::nullopt}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokra

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "core/json_reader.h"
#include "core/json_writer.h"
#include "support/deep_json.h"

namespace vokra {
namespace {

// Each text is written in the writer's own form, so that reading and writing must give it back.
TEST(JsonReader, NumbersComeBackAsTheyWereWritten) {
    for (const std::string text : {
             R"({"big": 12345678901234567890123})",
             R"({"f": 1.10, "e": 1E2, "small_e": 1e2, "plus": 1e+2, "neg_zero": -0, "neg_zero_f": -0.0})",
             R"([18, -7, 18446744073709551615, 18446744073709551616, -9223372036854775809])",
             R"([1e-400, 0.30000000000000004, 123456789012345678901234567890.5, 1e308])",
             R"({"nested": [{"a": [2.50, {"b": 7.000}]}]})",
             R"({"digits in strings": "1.10 and -0", "escaped \" 1.10": 1.10})",
         }) {
        const auto value = parse_json_keeping_numbers(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(write_json(*value), text);
        EXPECT_EQ(write_json(*value, JsonEscape::Ascii), text);
    }
}

TEST(JsonReader, NumbersThatWriteBackAlreadyStayNumbers) {
    const auto value = parse_json_keeping_numbers(R"([18, -7, 20.9, 1.0, 18446744073709551615])");
    ASSERT_TRUE(value);
    for (const auto& element : *value) EXPECT_TRUE(element.is_number()) << element.dump();
    EXPECT_EQ((*value)[2].get<double>(), 20.9);
}

TEST(JsonReader, KeptNumbersStillHaveTheirValue) {
    const auto value = parse_json_keeping_numbers(R"([1.10, 1E2, -0, 12345678901234567890123, 1e308, -1e308, 1e-400, "1", null])");
    ASSERT_TRUE(value);
    EXPECT_EQ(raw_number_text((*value)[0]), "1.10");
    EXPECT_EQ(json_number((*value)[0]), 1.1);
    EXPECT_EQ(json_number((*value)[1]), 100.0);
    EXPECT_EQ(json_number((*value)[2]), 0.0);
    EXPECT_EQ(json_number((*value)[3]), 12345678901234567890123.0);
    EXPECT_EQ(json_number((*value)[4]), 1e308);
    EXPECT_EQ(json_number((*value)[5]), -1e308);
    EXPECT_EQ(json_number((*value)[6]), 0.0);
    EXPECT_EQ(json_number((*value)[7]), std::nullopt);
    EXPECT_EQ(json_number((*value)[8]), std::nullopt);
    EXPECT_EQ(raw_number_text((*value)[7]), std::nullopt);
}

TEST(JsonReader, RefusesWhatTheParserRefuses) {
    // Numbers beyond a double's range next to a fault must not hide the fault.
    for (const std::string text : {"", "{", "[1,]", "01", "1.", "{\"a\": 1} x", "\"\xff\"", "[1e]", "-", "01e400",
                                   "[1e400,]", "1e400.", "-1e400e", "[1e400 1e400]", "{\"a\": 1e400"}) {
        EXPECT_FALSE(parse_json_keeping_numbers(text)) << text;
    }
}

// Valid JSON, though no double holds these: the text reads and writes back unchanged, and the
// value is no number a reader could use.
TEST(JsonReader, NumbersBeyondADoublesRangeAreKeptAsTheirText) {
    struct Case {
        const char* text;
        std::size_t index;  // of the far number in the array
        const char* raw;
    };
    const Case cases[] = {
        {R"([1e400])", 0, "1e400"},
        {R"([18, -1E+400, "x"])", 1, "-1E+400"},
        {R"([0.5, 123.456e99999999999999999999])", 1, "123.456e99999999999999999999"},
        {R"([1e400, 1e400, 7])", 1, "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = parse_json_keeping_numbers(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(write_json(*value), c.text);
        EXPECT_EQ(raw_number_text((*value)[c.index]), c.raw);
        EXPECT_EQ(json_number((*value)[c.index]), std::nullopt);
    }
}

TEST(JsonReader, AFarNumberCostsOnlyItsOwnMember) {
    const auto value = parse_json_keeping_numbers(R"({"font_size": 30, "note": 1e400, "tiny": 1e-400, "list": [2, 1e999]})");
    ASSERT_TRUE(value);
    EXPECT_EQ(json_number((*value)["font_size"]), 30.0);
    EXPECT_EQ(json_number((*value)["note"]), std::nullopt);
    EXPECT_EQ(json_number((*value)["tiny"]), 0.0);
    EXPECT_EQ(json_number((*value)["list"][0]), 2.0);
    EXPECT_EQ(write_json((*value)["note"]), "1e400");
}

// Small beside their digits, or large: only the magnitude decides.
TEST(JsonReader, TellsNumbersTooSmallFromNumbersTooLarge) {
    const std::string many_digits = "1" + std::string(500, '0');
    const auto value = parse_json_keeping_numbers("[" + many_digits + "e-450, 0.000" + std::string(400, '0') + "1, " +
                                                  many_digits + "e-150]");
    ASSERT_TRUE(value);
    EXPECT_EQ(json_number((*value)[0]), 1e50);
    EXPECT_EQ(json_number((*value)[1]), 0.0);
    EXPECT_EQ(json_number((*value)[2]), std::nullopt);
}

// A file nested as deep as the limit is read; a deeper one, however deep, is refused without
// building what the recursive writer could not write.
TEST(JsonReader, NestingIsReadUpToTheLimit) {
    const struct {
        std::size_t depth;  // the whole, the object around the arrays included
        bool read;
    } cases[] = {{MAX_JSON_DEPTH, true}, {MAX_JSON_DEPTH + 1, false}, {100'000, false}};
    for (const auto& c : cases) {
        const std::string text = test::nested_member(c.depth - 1);
        const auto value = parse_json_keeping_numbers(text);
        ASSERT_EQ(value.has_value(), c.read) << c.depth;
        if (value) {
            EXPECT_EQ(write_json(*value), text);
        }
    }
    const std::string objects = [] {
        std::string text;
        for (int i = 0; i < 100'000; ++i) text += R"({"a": )";
        return text + "1" + std::string(100'000, '}');
    }();
    EXPECT_FALSE(parse_json_keeping_numbers(objects)) << "nested objects count as arrays do";
}

}  // namespace
}  // namespace vokra

/*
 * Pins down the exact text of the JSON writer, in a mode that keeps UTF-8 and one that escapes
 * everything beyond ASCII. One table of values serves two tests: the first compares the bytes, the
 * second parses them again and compares the values. Further tests cover the control characters one
 * by one, appending a single string to existing text, and the check for well-formed UTF-8.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/json_writer.h"

namespace vokra {
namespace {

using ojson = nlohmann::ordered_json;

// One value with its expected text in each mode; name only labels failures, except that the
// read-back test uses it to skip a case.
struct Case {
    const char* name;
    ojson value;
    std::string utf8;
    std::string ascii;
};

std::vector<Case> cases() {
    // Beyond U+FFFF the ASCII form needs a surrogate pair: U+1F600 less 10000 is F600, whose upper
    // ten bits 3D give d83d and lower ten bits 200 give de00. Ill-formed input is replaced byte by
    // byte, so FF gives one U+FFFD and the cut sequence E3 81 gives two. A float with a whole
    // value keeps its ".0", so it reads back as a float.
    return {
        {"empty_object", ojson::object(), "{}", "{}"},
        {"empty_array", ojson::array(), "[]", "[]"},
        {"empty_string", "", R"("")", R"("")"},
        {"null", nullptr, "null", "null"},
        {"booleans", ojson::array({true, false}), "[true, false]", "[true, false]"},
        {"integers", ojson::array({0, 18, -7, 4294967296LL, 18446744073709551615ULL}),
         "[0, 18, -7, 4294967296, 18446744073709551615]", "[0, 18, -7, 4294967296, 18446744073709551615]"},
        {"floats", ojson::array({20.9, 1.0, 0.1, -2.5, 1e100, 1e-5}), "[20.9, 1.0, 0.1, -2.5, 1e+100, 1e-05]",
         "[20.9, 1.0, 0.1, -2.5, 1e+100, 1e-05]"},
        {"quote_and_backslash", "a\"b\\c/d", R"("a\"b\\c/d")", R"("a\"b\\c/d")"},
        {"two_letter_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {"delete_is_not_escaped", "\x7f", "\"\x7f\"", "\"\x7f\""},
        {"cyrillic", "слово", "\"слово\"", R"("\u0441\u043b\u043e\u0432\u043e")"},
        {"japanese", "名詞", "\"名詞\"", R"("\u540d\u8a5e")"},
        {"latin1_range", "é\u00a0", "\"é\u00a0\"", R"("\u00e9\u00a0")"},
        {"beyond_bmp", "a😀b", "\"a😀b\"", R"("a\ud83d\ude00b")"},
        {"last_code_point", "\U0010FFFF", "\"\U0010FFFF\"", R"("\udbff\udfff")"},
        {"ill_formed_utf8", "a\xff" "b\xe3\x81", "\"a\uFFFDb\uFFFD\uFFFD\"", R"("a\ufffdb\ufffd\ufffd")"},
        {"member_order_kept", ojson{{"z", 1}, {"a", 2}, {"m", 3}}, R"({"z": 1, "a": 2, "m": 3})",
         R"({"z": 1, "a": 2, "m": 3})"},
        {"escaped_member_name", ojson{{"k\"ё\n", "v"}}, "{\"k\\\"ё\\n\": \"v\"}", R"({"k\"\u0451\n": "v"})"},
        {"nested",
         ojson{{"rows", ojson::array({ojson::array({"head", ojson::array({ojson::array({true, "名"})})}),
                                      ojson::array({"body", ojson::array()})})},
               {"saved", ojson::object()}},
         R"({"rows": [["head", [[true, "名"]]], ["body", []]], "saved": {}})",
         R"({"rows": [["head", [[true, "\u540d"]]], ["body", []]], "saved": {}})"},
        {"settings_like",
         ojson{{"font_size", 18}, {"engine", "auto"}, {"keep_en", false}, {"remember_keys", true}, {"x", nullptr}},
         R"({"font_size": 18, "engine": "auto", "keep_en": false, "remember_keys": true, "x": null})",
         R"({"font_size": 18, "engine": "auto", "keep_en": false, "remember_keys": true, "x": null})"},
    };
}

TEST(JsonWriter, WritesExactBytesInBothModes) {
    for (const Case& c : cases()) {
        EXPECT_EQ(write_json(c.value, JsonEscape::Utf8), c.utf8) << c.name;
        EXPECT_EQ(write_json(c.value, JsonEscape::Ascii), c.ascii) << c.name;
    }
}

TEST(JsonWriter, Utf8IsTheDefaultMode) { EXPECT_EQ(write_json(ojson{{"a", "ы"}}), "{\"a\": \"ы\"}"); }

// Every control character, in both modes: the five with letters, the rest as lower-case \u00xx.
TEST(JsonWriter, EscapesEveryControlCharacter) {
    const char* expected[32] = {
        R"(\u0000)", R"(\u0001)", R"(\u0002)", R"(\u0003)", R"(\u0004)", R"(\u0005)", R"(\u0006)", R"(\u0007)",
        R"(\b)",     R"(\t)",     R"(\n)",     R"(\u000b)", R"(\f)",     R"(\r)",     R"(\u000e)", R"(\u000f)",
        R"(\u0010)", R"(\u0011)", R"(\u0012)", R"(\u0013)", R"(\u0014)", R"(\u0015)", R"(\u0016)", R"(\u0017)",
        R"(\u0018)", R"(\u0019)", R"(\u001a)", R"(\u001b)", R"(\u001c)", R"(\u001d)", R"(\u001e)", R"(\u001f)",
    };
    for (int c = 0; c < 32; ++c) {
        // Built with a count, because a C string holding character 0 would be empty.
        const std::string text(1, static_cast<char>(c));
        const std::string want = std::string("\"") + expected[c] + "\"";
        EXPECT_EQ(write_json(text, JsonEscape::Utf8), want) << c;
        EXPECT_EQ(write_json(text, JsonEscape::Ascii), want) << c;
    }
}

// What the writer produces must read back as the same value.
TEST(JsonWriter, OutputReadsBackUnchanged) {
    for (const Case& c : cases()) {
        // This case cannot come back: its bad bytes were written as U+FFFD, so the parsed string
        // differs from the original.
        if (std::string(c.name) == "ill_formed_utf8") continue;
        for (JsonEscape mode : {JsonEscape::Utf8, JsonEscape::Ascii}) {
            // With exceptions off, a parse error yields a discarded value, and the comparison then
            // fails under the case's name instead of ending the test with a throw.
            const auto back = ojson::parse(write_json(c.value, mode), nullptr, false);
            EXPECT_EQ(back, c.value) << c.name;
        }
    }
}

TEST(JsonWriter, AppendsOneStringToExistingText) {
    // The opening brace shows that text already in the buffer is kept. Each call adds only the
    // quoted string; commas and colons are left to the caller, so the two strings end up side by
    // side.
    std::string out = "{";
    append_json_string(out, "a\tё");
    append_json_string(out, "ё", JsonEscape::Ascii);
    EXPECT_EQ(out, "{\"a\\tё\"\"\\u0451\"");
}

}  // namespace
}  // namespace vokra

namespace vokra {
namespace {

// Well-formed UTF-8 as RFC 3629 has it: every length, the edges of each range, and each way a
// sequence can be broken.
TEST(WellFormedUtf8, FollowsTheRfc) {
    struct Case {
        const char* why;
        std::string bytes;
        bool well_formed;
    };
    // "\xD0" "a" is split because a hex escape takes in every hex digit that follows, the letter a
    // included. ED 9F BF is U+D7FF and valid, while ED A0 80 would be U+D800, a surrogate. In E3
    // D0 B0 the last two bytes form a valid letter, yet the text fails because E3 needs a
    // continuation byte next.
    const std::vector<Case> cases = {
        {"ASCII with NUL", std::string("a\0b", 3), true},
        {"Cyrillic", "слово ґіїє", true},
        {"two bytes at the edges", "\xC2\x80\xDF\xBF", true},
        {"overlong two bytes", "\xC1\xBF", false},
        {"lead without its continuation", "\xD0" "a", false},
        {"cut at the end", "сл\xD0", false},
        {"lone continuation", "\x80", false},
        {"Japanese", "日本語", true},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"three-byte lead before a two-byte one", "\xE3\xD0\xB0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_well_formed_utf8(c.bytes), c.well_formed) << c.why;
}

}  // namespace
}  // namespace vokra

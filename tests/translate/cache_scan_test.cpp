// The quick reader of the cache file against nlohmann's parser: whatever it accepts, it must read
// exactly as the parser does; the cache file's own form it must accept.
#include "translate/cache_scan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

#include "translate/cache_file.h"

namespace vokra {
namespace {

using Entries = std::vector<TranslationCache::Entry>;

// What nlohmann makes of the text, when it is an object of strings.
std::optional<Entries> reference(const std::string& text) {
    // With exceptions switched off, bad text comes back as a discarded value instead of a throw.
    // The ordered type keeps members in file order, which the comparison with entries() depends
    // on.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Entries entries;
    for (const auto& [name, value] : json.items()) {
        // One member that is not a string rejects the whole object here, while parse_cache_text
        // leaves out just that member and keeps the rest.
        if (!value.is_string()) return std::nullopt;
        entries.emplace_back(name, value.get<std::string>());
    }
    return entries;
}

// The file text that the writer makes of these entries.
std::string written(const Entries& entries) {
    // Going through a real cache and cache_file_text means the expected text always follows the
    // writer's current form, with no second copy of its rules here.
    TranslationCache cache;
    for (const auto& [text, translation] : entries) cache.set(text, translation);
    return cache_file_text(cache);
}

TEST(ScanStringObject, AcceptsTheFileFormAndJsonSpacing) {
    const struct {
        std::string text;
        Entries entries;
    } cases[] = {
        {"{}", {}},
        {" \t\r\n{ \n} \n", {}},
        {R"({"a": "b", "ё": "家"})", {{"a", "b"}, {"ё", "家"}}},
        {"{\"a\"\n:\t\"b\" ,\"c\":\"\"}", {{"a", "b"}, {"c", ""}}},
        {R"({"q\"\\\/\b\f\n\r\t": "x"})", {{"q\"\\/\b\f\n\r\t", "x"}}},
        {R"({"a": "1", "b": "2", "a": "3"})", {{"a", "3"}, {"b", "2"}}},
        {"{\"\x7f\": \"😀\"}", {{"\x7f", "😀"}}},
    };
    // Each case is checked from three sides: the entries against the table, the parser against the
    // same table, and the text written back from the scanned cache against one built by set(). The
    // last matters because a scanned cache may reuse text from its input.
    for (const auto& c : cases) {
        const auto scanned = scan_string_object(c.text);
        ASSERT_TRUE(scanned) << c.text;
        EXPECT_EQ(scanned->entries(), c.entries) << c.text;
        EXPECT_EQ(reference(c.text), c.entries) << c.text;
        EXPECT_EQ(cache_file_text(*scanned), written(c.entries)) << c.text;
    }
}

// Members already in the writer's form are kept as they stand; the others are written anew.
TEST(ScanStringObject, WritesBackWhatItReadInTheWritersForm) {
    // The second and third cases differ from the writer's form just in spacing, the fourth in an
    // escaped slash that the writer leaves bare, and the last in a repeated name. There "3" must
    // take the place of "1", and no trace of the first member's text may remain.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {R"({"a": "b", "q\"\\\n": "家"})", R"({"a": "b", "q\"\\\n": "家"})"},
        {R"({"a":"b" ,  "c" :  "d"})", R"({"a": "b", "c": "d"})"},
        {R"({"a": "b",
"c": "d"})", R"({"a": "b", "c": "d"})"},
        {R"({"\/": "x", "y": "\/"})", R"({"/": "x", "y": "/"})"},
        {R"({"a": "1", "b": "2", "a": "3"})", R"({"a": "3", "b": "2"})"},
    };
    for (const auto& c : cases) {
        const auto scanned = scan_string_object(c.text);
        ASSERT_TRUE(scanned) << c.text;
        EXPECT_EQ(cache_file_text(*scanned), c.written) << c.text;
    }
}

TEST(ScanStringObject, LeavesEverythingElseToTheParser) {
    for (const std::string text : {"", "[]", "\"a\"", "{", "{\"a\"}", "{\"a\": 1}", "{\"a\": null}", "{\"a\": [\"b\"]}",
                                   "{\"a\": \"b\",}", "{\"a\": \"b\"} x", "{\"a\": \"b\"}}", "{\"a\" \"b\"}",
                                   "{\"\\u0041\": \"b\"}", "{\"a\": \"\\x\"}", "{\"a\": \"\x01\"}", "{\"a\": \"\xff\"}",
                                   "{\"a\": \"\xed\xa0\x80\"}", "{\"a\": \"b\"", "{\"a\": \"b", "{\"a\": \"b\\",
                                   "{'a': 'b'}", "\xEF\xBB\xBF{}", "{\"a\": \"b\"}\f"}) {
        EXPECT_FALSE(scan_string_object(text)) << text;
    }
}

// Random texts built from the pieces JSON is made of, and random damage to cache files.
TEST(ScanStringObject, ReadsWhatItAcceptsAsNlohmannDoes) {
    const std::vector<std::string> pieces = {
        "{", "}", "[", "]", ":", ",", " ", "\n", "\t", "\"", "\"a\"", "\"ё家\"", "\"\\n\"", "\"\\\"\"", "\"\\u00e9\"",
        "\"\\ud83d\\ude00\"", "\"\\/\"", "\"\\q\"", "1", "-0.5e3", "null", "true", "\xff", "\xe5\xae", "\x01", "\\",
        "\"x\": \"y\"", ", \"k\": \"v\"", "\"k\": \"v\", ", "\xEF\xBB\xBF", "/", "\r"};
    // The fixed seed gives the same sequence of numbers on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Even rounds string together up to 11 pieces, mostly nonsense. Odd rounds start from a
        // proper file of up to four entries and damage it at most twice, which stays much closer
        // to what the reader accepts.
        if (round % 2 == 0) {
            const int count = static_cast<int>(rng() % 12);
            for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];
        } else {
            TranslationCache cache;
            for (unsigned i = rng() % 5; i > 0; --i) cache.set(pieces[rng() % pieces.size()], pieces[rng() % pieces.size()]);
            text = cache_file_text(cache);
            // The check for empty text keeps the modulus below from being zero after erasures.
            for (unsigned i = rng() % 3; i > 0 && !text.empty(); --i) {
                const std::size_t at = rng() % text.size();
                switch (rng() % 3) {
                    case 0: text.erase(at, 1); break;
                    case 1: text.insert(at, pieces[rng() % pieces.size()]); break;
                    default: text[at] = static_cast<char>(rng() % 256);
                }
            }
        }
        const auto scanned = scan_string_object(text);
        // A refusal is a correct answer for any text, since the parser takes over, so only
        // accepted texts are compared. If the parser rejects such a text, reference() is empty and
        // the comparison fails.
        if (!scanned) continue;
        ++accepted;
        ASSERT_EQ(reference(text), scanned->entries()) << text;
        ASSERT_EQ(cache_file_text(*scanned), written(scanned->entries())) << text;
    }
    // Without this floor, a reader that refused everything would pass. It asks for more than a
    // tenth of the 20000 rounds.
    EXPECT_GT(accepted, 2000);
}

TEST(ParseCacheText, FallsBackToTheParserForOtherValues) {
    EXPECT_EQ(parse_cache_text(R"({"a": "\u00e9", "n": 1, "b": "c"})").entries(), (Entries{{"a", "é"}, {"b", "c"}}));
    // nlohmann's parser skips a leading byte-order mark by itself, so the empty result has to come
    // from a separate refusal of such a text.
    EXPECT_EQ(parse_cache_text("\xEF\xBB\xBF{\"a\": \"b\"}").size(), 0u);
}

}  // namespace
}  // namespace vokra

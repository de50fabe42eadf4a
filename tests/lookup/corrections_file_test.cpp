/*
 * Checks how users' corrections are read from, looked up in and saved to one JSON file. Most tests
 * put bytes at the path, call load_edits or save_correction, and then compare the parsed object,
 * the raw bytes and any files set aside. The lookup tests at the end need no file: they pass JSON
 * straight to find_correction, which takes an exact key, or to find_search_correction, which takes
 * a word and a dictionary. The order of members matters throughout, which is why the JSON type is
 * the ordered one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "lookup/corrections_file.h"
#include "lookup_support.h"
#include "support/deep_json.h"
#include "support/file_checks.h"
#include "support/unprivileged.h"

namespace vokra {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The middle row has no pieces, so that the tests also show an empty row surviving a save and a
// load.
const std::vector<ResultRow> ROWS = {{"head", {{false, "хата "}, {true, "家"}}}, {"body", {}},
                                      {"body", {{false, "1) "}, {true, "家庭"}}}};

// The name labels the failing case in the test's output; the bytes are written to the file as they
// are.
struct UnreadableFile {
    const char* name;
    std::string bytes;
};

// Files that are there but hold no object of corrections.
std::vector<UnreadableFile> unreadable_files() {
    return {
        {"corrupted", R"({"en-uk|дім": {"word": "дім"}, oops})"},
        {"truncated", R"({"en-uk|дім": {"word": "д)"},
        {"array", "[1, 2]"},
        {"number", "7"},
        {"a name not UTF-8", "{\"en-uk|\xff\": {}}"},
        {"one member not UTF-8", "{\"en-uk|хата\": {\"word\": \"хата\", \"rows\": [[\"body\", [[true, \"家\"]]]]}, "
                                 "\"en-uk|дім\": {\"word\": \"\xff\"}}"},
        {"a lone surrogate", R"({"en-uk|дім": {"word": "\udc00"}})"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
        {"nested 100,000 levels", test::nested_member(100'000)},
    };
}

// Each test gets its own fixture object with its own folder. The file does not exist until put or
// save writes it, so a test that starts with load_edits or save sees the missing file.
class CorrectionsFileTest : public ::testing::Test {
protected:
    std::filesystem::path path() const { return dir_ / ".vokra_ja_edits.json"; }
    void put(const std::string& bytes) const { test::write_all(path(), bytes); }
    std::string contents() const { return test::read_all(path()); }
    // Goes through save_correction with fixed rows and a fixed time, so that just the key and the
    // word vary. The result is the path to which an unreadable file was moved, or nothing.
    std::optional<std::filesystem::path> save(const std::string& key, const std::string& word = "хата") const {
        return save_correction(path(), key, word, ROWS, "2026-01-02T03:04:05");
    }

    test::TempFolder dir_;
};

TEST_F(CorrectionsFileTest, AMissingOrEmptyFileLoadsAsAnEmptyObject) {
    // The first pass has no file at all, the second one of zero bytes. Zero bytes are not valid
    // JSON either, but they lose nothing and so are not set aside.
    for (const bool there : {false, true}) {
        if (there) put("");
        const LoadedEdits loaded = load_edits(path());
        EXPECT_EQ(loaded.edits, Json::object());
        EXPECT_EQ(loaded.set_aside, std::nullopt);
    }
}

// A lookup treats an unreadable file as a save does: it is kept under another name and the
// user is told, instead of its corrections silently counting as none.
TEST_F(CorrectionsFileTest, AnUnreadableFileIsSetAsideByALookup) {
    for (const auto& c : unreadable_files()) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        const LoadedEdits loaded = load_edits(path());
        EXPECT_EQ(loaded.edits, Json::object());
        // Exactly one file may be set aside, it has to be the one reported to the caller, and its
        // bytes must be unchanged.
        const auto kept = test::set_aside_files(path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(loaded.set_aside, kept[0]);
        EXPECT_EQ(test::bytes_of(kept[0]), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(path()));
        // Removed so that the next case again finds a single file set aside.
        std::filesystem::remove(kept[0]);
    }
}

TEST_F(CorrectionsFileTest, ASavedEntryIsFoundWithItsRowsAndTime) {
    EXPECT_EQ(save("en-uk|хата"), std::nullopt) << "a missing file needs no setting aside";
    const auto found = find_correction(load_edits(path()).edits, "en-uk|хата");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rows, ROWS);
    EXPECT_EQ(found->saved, "2026-01-02T03:04:05");
    // A key is made of dictionary and word, so neither another word nor the same word under
    // another dictionary finds the entry.
    EXPECT_EQ(find_correction(load_edits(path()).edits, "en-uk|дім"), std::nullopt);
    EXPECT_EQ(find_correction(load_edits(path()).edits, "uk-en|хата"), std::nullopt);
}

// Pins the exact bytes: one line, a blank after each comma and colon, letters outside ASCII
// written as themselves, and the members in the order word, rows, saved.
TEST_F(CorrectionsFileTest, TheFileIsWrittenAsUtf8InTheFileFormat) {
    save("en-uk|хата", "Хата");
    EXPECT_EQ(contents(), R"({"en-uk|хата": {"word": "Хата", "rows": [["head", [[false, "хата "], [true, "家"]]], )"
                          R"(["body", []], ["body", [[false, "1) "], [true, "家庭"]]]], "saved": "2026-01-02T03:04:05"}})");
}

// Members that are no corrections, such as the number under "first", have to come through a save
// unchanged. A replaced entry must not move to the end, while a new one goes there.
TEST_F(CorrectionsFileTest, AReplacedEntryKeepsItsPlaceAndOtherMembersStay) {
    put(R"({"first": 1, "en-uk|хата": {"word": "old"}, "last": {"x": [true]}})");
    EXPECT_EQ(save("en-uk|хата", "new"), std::nullopt);
    const Json edits = load_edits(path()).edits;
    std::vector<std::string> keys;
    for (const auto& [key, value] : edits.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "en-uk|хата", "last"}));
    EXPECT_EQ(edits["first"], 1);
    EXPECT_EQ(edits["last"], Json::parse(R"({"x": [true]})"));
    EXPECT_EQ(edits["en-uk|хата"]["word"], "new");
    save("en-uk|дім");
    EXPECT_EQ(std::prev(load_edits(path()).edits.end()).key(), "en-uk|дім") << "a new entry goes last";
}

// Keys written before the key folded apostrophes hold them as the word was typed.
TEST_F(CorrectionsFileTest, EntriesKeyedWithAnotherApostropheAreFoundAndKeptInTheirPlace) {
    const std::string rows = R"("rows": [["body", [[true, "肉"]]]])";
    put(R"({"first": 1, "en-uk|м’ясо": {"word": "м’ясо", )" + rows + R"(, "saved": "2026-01-01T00:00:00"}, )" +
        R"("en-uk|пʼять": {"word": "пʼять", )" + rows + R"(, "saved": "2026-02-01T00:00:00"}, )" +
        R"("en-uk|п'ять": {"word": "п'ять", )" + rows + R"(, "saved": "2026-01-15T00:00:00"}})");
    // The file holds the word with U+2019, and each of the four spellings has to lead to it.
    for (const std::string word : {"м'ясо", "м\u2019ясо", "м\u02BCясо", "м`ясо"}) {
        EXPECT_TRUE(find_search_correction(load_edits(path()).edits, word, "en-uk", false)) << word;
    }
    // Two entries fall together under one key once their apostrophes are folded. The one with
    // U+02BC was saved on 1 February and the plain one on 15 January, so the first wins although
    // it comes earlier in the file.
    EXPECT_EQ(find_search_correction(load_edits(path()).edits, "п'ять", "en-uk", false)->saved, "2026-02-01T00:00:00")
        << "the one saved last";
    save("en-uk|хата");
    const Json edits = load_edits(path()).edits;
    std::vector<std::string> keys;
    for (const auto& [key, value] : edits.items()) keys.push_back(key);
    // Five members become four: the two entries for the same word are merged at the place of the
    // first, and the new key goes last.
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "en-uk|м'ясо", "en-uk|п'ять", "en-uk|хата"}));
    EXPECT_NE(contents().find("\"en-uk|м'ясо\""), std::string::npos) << "the save writes today's keys";
}

TEST_F(CorrectionsFileTest, ASaveReadsTheFileAgainSoThatAnotherInstancesSaveStays) {
    save("a");
    // This copy lacks "b", so a save that wrote back what was loaded earlier would lose the other
    // instance's entry. save_correction takes a path and no loaded object, and reads the file
    // itself.
    const Json seen_before = load_edits(path()).edits;
    // Another instance saves in between.
    save_correction(path(), "b", "other", ROWS, "2026-01-01T00:00:00");
    save("c");
    const Json edits = load_edits(path()).edits;
    EXPECT_TRUE(edits.contains("a"));
    EXPECT_TRUE(edits.contains("b"));
    EXPECT_TRUE(edits.contains("c"));
    EXPECT_FALSE(seen_before.contains("b"));
}

TEST_F(CorrectionsFileTest, AnUnreadableFileIsSetAsideUnchangedBeforeTheSave) {
    for (const auto& c : unreadable_files()) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        // The save still succeeds: the old file is moved away first, and the new one starts with
        // the saved entry alone.
        const auto moved = save("en-uk|хата");
        ASSERT_TRUE(moved);
        const auto kept = test::set_aside_files(path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(*moved, kept[0]);
        EXPECT_EQ(test::bytes_of(kept[0]), c.bytes);
        const Json edits = load_edits(path()).edits;
        EXPECT_EQ(edits.size(), 1u) << "nothing of the unreadable file is carried over";
        EXPECT_TRUE(find_correction(edits, "en-uk|хата"));
        std::filesystem::remove(kept[0]);
    }
}

TEST_F(CorrectionsFileTest, AnEmptyFileCountsAsNoCorrections) {
    put("");
    EXPECT_EQ(save("k"), std::nullopt);
    EXPECT_TRUE(test::set_aside_files(path()).empty());
    EXPECT_TRUE(find_correction(load_edits(path()).edits, "k"));
}

// The folder is renamed as a whole, so what it holds is found under the new name and the path is
// free for the file.
TEST_F(CorrectionsFileTest, AFolderInPlaceOfTheFileIsSetAsideWithWhatItHolds) {
    std::filesystem::create_directory(path());
    test::write_all(path() / "inside", "kept");
    const auto moved = save("k");
    ASSERT_TRUE(moved);
    EXPECT_EQ(test::read_all(*moved / "inside"), "kept");
    EXPECT_TRUE(find_correction(load_edits(path()).edits, "k"));
}

// Where nothing can be renamed, the save is refused with the reason, and the file stays.
TEST_F(CorrectionsFileTest, WhatCannotBeSetAsideIsLeftAndTheSaveRefusedWithTheReason) {
    const struct {
        const char* name;
        const char* bytes;  // nothing: a folder
        const char* reason;
    } cases[] = {
        {"folder", nullptr, "ファイルではありません"},
        {"broken JSON", "{broken", "JSON として読めません"},
        {"no object", "[1]", "中身が JSON オブジェクトではありません"},
    };
    // Others may enter and read the folder but not write to it. Renaming needs write permission on
    // the folder, so the unprivileged run below can read the file but not move it.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all, because the first case leaves a folder at the path.
        std::filesystem::remove_all(path());
        if (c.bytes) {
            put(c.bytes);
            // Readable for everyone, so that the reason given is the file's content and not a
            // refused read.
            std::filesystem::permissions(path(), std::filesystem::perms(0644));
        } else {
            std::filesystem::create_directory(path());
        }
        const std::string expected =
            path().string() + " を読めず（" + c.reason + "）、別名に移すこともできませんでした。";
        // The body is true for one outcome alone: the lookup gives no corrections and reports
        // nothing set aside, and the save then throws with the expected text. A save that goes
        // through ends in the false at the bottom.
        EXPECT_TRUE(test::run_unprivileged([&] {
            // A lookup finds no corrections there and leaves the file too.
            const LoadedEdits loaded = load_edits(path());
            if (!loaded.edits.empty() || loaded.set_aside) return false;
            try {
                save("k");
            } catch (const RuntimeError& e) {
                return e.what() == expected;
            }
            return false;
        }));
        // Neither the lookup nor the refused save may have changed what was there.
        if (c.bytes) {
            EXPECT_EQ(contents(), c.bytes);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(path()));
        }
        EXPECT_TRUE(test::set_aside_files(path()).empty());
    }
}

// The parent folder is not created on the way, neither by write_edits nor by a whole save.
TEST_F(CorrectionsFileTest, AWriteIntoAMissingFolderThrowsWithThePath) {
    const auto missing = dir_ / "gone" / "edits.json";
    try {
        write_edits(missing, Json::object());
        ADD_FAILURE() << "no failure";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + " に書き込めませんでした。");
    }
    EXPECT_THROW(save_correction(missing, "k", "w", ROWS, ""), RuntimeError);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gone"));
}

// One JSON text searched for the key "k". The saved time is compared only where an entry is
// expected.
struct FindCase {
    const char* name;
    const char* json;
    bool found;
    const char* saved;
};

class FindCorrectionTest : public ::testing::TestWithParam<FindCase> {};

// A missing time, or one that is no string, gives an empty text and does not make the entry
// invalid. One row without pieces is enough for the rows to count as non-empty. The key is
// compared exactly, so "K" does not answer for "k".
TEST_P(FindCorrectionTest, OnlyAnObjectWithNonEmptyRowsCounts) {
    const auto found = find_correction(Json::parse(GetParam().json), "k");
    ASSERT_EQ(found.has_value(), GetParam().found);
    if (found) {
        EXPECT_EQ(found->saved, GetParam().saved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FindCorrectionTest,
    ::testing::Values(FindCase{"full", R"({"k": {"rows": [["body", [[true, "x"]]]], "saved": "t"}})", true, "t"},
                      FindCase{"no time", R"({"k": {"rows": [["body", []]]}})", true, ""},
                      FindCase{"time of another type", R"({"k": {"rows": [["body", []]], "saved": 5}})", true, ""},
                      FindCase{"empty rows", R"({"k": {"rows": [], "saved": "t"}})", false, ""},
                      FindCase{"rows no array", R"({"k": {"rows": {"a": 1}}})", false, ""},
                      FindCase{"no rows", R"({"k": {"word": "w"}})", false, ""},
                      FindCase{"entry no object", R"({"k": "text"})", false, ""},
                      FindCase{"entry null", R"({"k": null})", false, ""},
                      FindCase{"other key", R"({"K": {"rows": [["body", []]]}})", false, ""},
                      FindCase{"top level array", R"([{"k": {"rows": [["body", []]]}}])", false, ""}),
    [](const auto& info) {
        std::string name;
        // GoogleTest does not allow blanks in the names of parameterized tests, so "no time"
        // becomes "no_time".
        for (const char c : std::string(info.param.name)) name += c == ' ' ? '_' : c;
        return name;
    });

// The rows go wrong at each level in turn: no array, an empty array, no pieces, pieces that are no
// array, and a piece with the wrong types. What is found is left open; it just must not throw.
TEST(FindCorrection, HostileRowsGiveNoCrash) {
    const Json edits = Json::parse(R"({"k": {"rows": [1, "x", null, [], ["body"], ["body", 5], ["body", [[1, 2]]]]}})");
    EXPECT_NO_THROW(find_correction(edits, "k"));
}

TEST(SavedTimestamp, IsLocalTimeToTheSecond) {
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The 999 milliseconds show that the time is
    // cut to the second and not rounded up to 04.
    const auto when = std::chrono::system_clock::time_point{} + 1767225600s + 3723s + 999ms;  // 2026-01-01 01:02:03.999 UTC
    {
        const test::ScopedTimeZone utc("UTC0");
        EXPECT_EQ(saved_timestamp(when), "2026-01-01T01:02:03");
    }
    // In this notation a positive number lies west of UTC, so 01:02:03 less five hours is 20:02:03
    // on the day before, and the date has to change with it.
    const test::ScopedTimeZone west("EST5");
    EXPECT_EQ(saved_timestamp(when), "2025-12-31T20:02:03");
}

// One entry whose only row says which key it was saved under.
Json entry(const std::string& text) {
    return Json::parse(R"({"word": "кіт", "rows": [["body", [[false, ")" + text + R"("]]]], "saved": "2026-01-02T03:04:05"})");
}

// The edits to search, the dictionary chosen, whether that is the default one, and the text by
// which the entry found is recognized.
struct SearchFindCase {
    const char* name;
    Json edits;
    std::optional<std::string> dict;
    bool dict_is_default;
    std::optional<std::string> found;  // the text of the row shown, or nothing
};

class FindSearchCorrection : public ::testing::TestWithParam<SearchFindCase> {};

// The word is searched as "Кіт" while the keys hold "кіт", so each hit also shows that the case is
// folded. An entry saved without a dictionary has the literal text "None" in its key.
TEST_P(FindSearchCorrection, FallsBackToNoDictionaryOnlyForTheDefaultOne) {
    const SearchFindCase& c = GetParam();
    const auto found = find_search_correction(c.edits, "Кіт", c.dict, c.dict_is_default);
    ASSERT_EQ(found.has_value(), c.found.has_value());
    if (!found) return;
    ASSERT_EQ(found->rows.size(), 1u);
    EXPECT_EQ(found->rows[0].pieces.at(0).text, *c.found);
    EXPECT_EQ(found->saved, "2026-01-02T03:04:05");
}

// With "en-uk" as the default, its own entry comes before the one under "None", and an own entry
// with empty rows is passed over as if it were missing. The fallback goes one way: a search
// without a dictionary does not find an "en-uk" entry, and "uk-en", which is not the default here,
// does not find the one under "None".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSearchCorrection,
    ::testing::Values(
        SearchFindCase{"OwnKeyFirst", Json{{"None|кіт", entry("none")}, {"en-uk|кіт", entry("own")}}, "en-uk", true, "own"},
        SearchFindCase{"NoneForTheDefault", Json{{"None|кіт", entry("none")}}, "en-uk", true, "none"},
        SearchFindCase{"NotForAnotherDictionary", Json{{"None|кіт", entry("none")}}, "uk-en", false, std::nullopt},
        SearchFindCase{"WithoutADictionaryAsBefore", Json{{"None|кіт", entry("none")}}, std::nullopt, false, "none"},
        SearchFindCase{"WithoutADictionaryNothingElse", Json{{"en-uk|кіт", entry("own")}}, std::nullopt, false, std::nullopt},
        SearchFindCase{"AnEmptyOwnEntryFallsBack",
                 Json{{"en-uk|кіт", Json{{"word", "кіт"}, {"rows", Json::array()}}}, {"None|кіт", entry("none")}},
                 "en-uk", true, "none"},
        SearchFindCase{"OtherWordsAreNotFound", Json{{"None|кот", entry("none")}}, "en-uk", true, std::nullopt},
        SearchFindCase{"NoObject", Json::array({"None|кіт"}), "en-uk", true, std::nullopt}),
    [](const ::testing::TestParamInfo<SearchFindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokra

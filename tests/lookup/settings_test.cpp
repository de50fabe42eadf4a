#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "lookup/engines.h"
#include "lookup/settings.h"
#include "core/json_reader.h"
#include "support/deep_json.h"

namespace vokra {
namespace {

using Json = nlohmann::ordered_json;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vokra-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path() const { return dir_ / ".vokra_ja.json"; }
    void put(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    std::string contents() const {
        std::ostringstream out;
        out << std::ifstream(path(), std::ios::binary).rdbuf();
        return out.str();
    }

    std::filesystem::path dir_;
};

struct SizeCase {
    const char* json;
    std::optional<int> size;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.json; }
};

class SizeValueTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeValueTest, FollowsTheReadingRules) {
    EXPECT_EQ(size_value(*parse_json_keeping_numbers(GetParam().json)), GetParam().size) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(Values, SizeValueTest,
                         ::testing::Values(SizeCase{"18", 18}, SizeCase{"50", 50}, SizeCase{"-5", -5},
                                           SizeCase{"20.9", 20}, SizeCase{"-20.9", -20}, SizeCase{"0.5", 0},
                                           SizeCase{"1e300", 1000000}, SizeCase{"-1e300", -1000000},
                                           SizeCase{"2.2e1", 22}, SizeCase{"25e-400", 0},
                                           SizeCase{"12345678901234567890123", 1000000},
                                           SizeCase{"18446744073709551615", 1000000}, SizeCase{"true", 1},
                                           SizeCase{"false", 0}, SizeCase{"\"22\"", 22},
                                           SizeCase{"\" \\t+22\\u3000\"", 22}, SizeCase{"\"-7\"", -7},
                                           SizeCase{"\"99999999999999999999999\"", 1000000},
                                           SizeCase{"\"2 2\"", std::nullopt}, SizeCase{"\"22.0\"", std::nullopt},
                                           SizeCase{"\"+\"", std::nullopt}, SizeCase{"\"\"", std::nullopt},
                                           SizeCase{"\"x\"", std::nullopt}, SizeCase{"\"\\uff12\\uff12\"", std::nullopt},
                                           SizeCase{"null", std::nullopt}, SizeCase{"[]", std::nullopt},
                                           SizeCase{"[18]", std::nullopt}, SizeCase{"{}", std::nullopt}));

struct TruthCase {
    const char* json;
    bool on;
    friend void PrintTo(const TruthCase& c, std::ostream* out) { *out << c.json; }
};

class TruthTest : public ::testing::TestWithParam<TruthCase> {};

TEST_P(TruthTest, OnlyEmptyAndZeroValuesAreOff) {
    EXPECT_EQ(is_on(*parse_json_keeping_numbers(GetParam().json)), GetParam().on) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(Values, TruthTest,
                         ::testing::Values(TruthCase{"false", false}, TruthCase{"null", false}, TruthCase{"0", false},
                                           TruthCase{"0.0", false}, TruthCase{"-0.0", false}, TruthCase{"\"\"", false},
                                           TruthCase{"-0", false}, TruthCase{"0e5", false}, TruthCase{"1e-400", false},
                                           TruthCase{"1E2", true}, TruthCase{"12345678901234567890123", true},
                                           TruthCase{"[]", false}, TruthCase{"{}", false}, TruthCase{"true", true},
                                           TruthCase{"1", true}, TruthCase{"-1", true}, TruthCase{"0.1", true},
                                           TruthCase{"\"false\"", true}, TruthCase{"\"0\"", true},
                                           TruthCase{"[0]", true}, TruthCase{"{\"a\": 0}", true}));

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    const Settings settings(path());
    EXPECT_EQ(settings.conf(), Json::object());
    EXPECT_EQ(settings.size(), 18);
    EXPECT_EQ(settings.engine(), 0u);
    EXPECT_FALSE(settings.keep_en());
    EXPECT_TRUE(settings.remember_keys());
}

TEST_F(SettingsFileTest, UnreadableFilesCountAsEmpty) {
    for (const std::string bytes : {"[1, 2]", "{\"font_size\": 30", "\"text\"", "{\"font_size\": \"\xff\"}", ""}) {
        put(bytes);
        const Settings settings(path());
        EXPECT_EQ(settings.conf(), Json::object()) << bytes;
        EXPECT_EQ(settings.size(), 18) << bytes;
    }
}

TEST_F(SettingsFileTest, ReadsTheStoredChoices) {
    put(R"({"font_size": "  25 ", "engine": "deepl", "keep_en": 1, "remember_keys": ""})");
    const Settings settings(path());
    EXPECT_EQ(settings.size(), 25);
    EXPECT_EQ(ENGINES[settings.engine()].code, "deepl");
    EXPECT_TRUE(settings.keep_en());
    EXPECT_FALSE(settings.remember_keys());
}

TEST_F(SettingsFileTest, AnEngineOutsideTheTableSelectsTheFirst) {
    for (const std::string engine : {"\"bogus\"", "\"DEEPL\"", "2", "null", "[\"deepl\"]"}) {
        put("{\"engine\": " + engine + "}");
        EXPECT_EQ(Settings(path()).engine(), 0u) << engine;
    }
}

TEST_F(SettingsFileTest, TakeRemovesTheMemberWhateverItHolds) {
    put(R"({"google_key": "gk", "a": 1, "deepl_key": 7})");
    Settings settings(path());
    EXPECT_EQ(settings.take("google_key"), "gk");
    EXPECT_EQ(settings.take("deepl_key"), std::nullopt);
    EXPECT_EQ(settings.take("absent"), std::nullopt);
    EXPECT_EQ(settings.conf().dump(), R"({"a":1})");
}

TEST_F(SettingsFileTest, WritersKeepTheOrderAndDifferInTheirEscapes) {
    put("{\"z\": [1, {\"b\": null}], \"font_size\": 12, \"\xe5\x90\x8d\": \"\xe5\x80\xa4\xf0\x9f\x98\x80\\n\", "
        "\"engine\": \"google\"}");
    Settings settings(path());
    settings.set_size(14);
    settings.write(JsonEscape::Ascii);
    EXPECT_EQ(contents(),
              "{\"z\": [1, {\"b\": null}], \"font_size\": 14, \"\\u540d\": \"\\u5024\\ud83d\\ude00\\n\", "
              "\"engine\": \"google\"}");
    settings.set_choices("free", true, false);
    settings.write(JsonEscape::Utf8);
    EXPECT_EQ(contents(),
              "{\"z\": [1, {\"b\": null}], \"font_size\": 14, \"\xe5\x90\x8d\": \"\xe5\x80\xa4\xf0\x9f\x98\x80\\n\", "
              "\"engine\": \"free\", \"keep_en\": true, \"remember_keys\": false}");
}

TEST_F(SettingsFileTest, TheCyrillicInputComesLastAndIsOffWhenAbsent) {
    EXPECT_FALSE(Settings(path()).cyrillic_input());
    const std::string members = R"("font_size": 12, "z": 1, "engine": "google", "keep_en": false, "remember_keys": true)";
    put("{" + members + "}");
    Settings settings(path());
    settings.set_cyrillic_input(true);
    settings.set_choices("free", false, true);
    settings.write(JsonEscape::Utf8);
    EXPECT_EQ(contents(), R"({"font_size": 12, "z": 1, "engine": "free", "keep_en": false, "remember_keys": true, )"
                          R"("cyrillic_input": true})");
    EXPECT_TRUE(Settings(path()).cyrillic_input());

    // Set first in a new file, it still follows the members named before it.
    std::filesystem::remove(path());
    Settings fresh(path());
    fresh.set_cyrillic_input(false);
    fresh.set_size(20);
    fresh.set_choices("auto", true, false);
    fresh.write(JsonEscape::Utf8);
    EXPECT_EQ(contents(), R"({"font_size": 20, "engine": "auto", "keep_en": true, "remember_keys": false, )"
                          R"("cyrillic_input": false})");
    EXPECT_FALSE(Settings(path()).cyrillic_input());
}

TEST_F(SettingsFileTest, UnknownNumbersAreWrittenBackAsTheyWereWritten) {
    const std::string members = R"("big": 12345678901234567890123, "f": 1.10, "e": 1E2, "neg": -0, )"
                                R"("deep": [2.50, {"x": 1e-7}], "s": "1.10")";
    put("{" + members + R"(, "font_size": 12})");
    Settings settings(path());
    settings.set_size(14);
    settings.write(JsonEscape::Ascii);
    EXPECT_EQ(contents(), "{" + members + R"(, "font_size": 14})");
    settings.write(JsonEscape::Utf8);
    EXPECT_EQ(contents(), "{" + members + R"(, "font_size": 14})");
}

TEST_F(SettingsFileTest, ANumberBeyondADoubleIsValidJsonAndKeepsItsText) {
    struct Case {
        const char* bytes;
        int size;
        const char* written;  // after set_size(size) and a write
    };
    const Case cases[] = {
        // An unknown member keeps its text; the file is read, so nothing is copied aside.
        {R"({"font_size": 30, "note": 1e400})", 30, R"({"font_size": 30, "note": 1e400})"},
        {R"({"note": -1E+400, "font_size": 30})", 30, R"({"note": -1E+400, "font_size": 30})"},
        // A known member with an unusable value counts as absent for that member alone.
        {R"({"font_size": 1e400, "engine": "deepl", "note": 1e400})", 18,
         R"({"font_size": 18, "engine": "deepl", "note": 1e400})"},
    };
    for (const Case& c : cases) {
        put(c.bytes);
        Settings settings(path());
        EXPECT_EQ(settings.size(), c.size) << c.bytes;
        settings.set_size(settings.size());
        settings.write(JsonEscape::Ascii);
        EXPECT_EQ(contents(), c.written) << c.bytes;
        EXPECT_FALSE(std::filesystem::exists(path().string() + ".bak")) << c.bytes;
    }
    put(R"({"font_size": 1e400, "engine": "deepl"})");
    EXPECT_EQ(ENGINES[Settings(path()).engine()].code, "deepl") << "the other members are kept";
}

TEST_F(SettingsFileTest, AnUnreadableFileIsCopiedAsideBeforeTheFirstWrite) {
    const std::string backup = path().string() + ".bak";
    for (const std::string& bytes : {std::string("{\"font_size\": 30, \"mine\": "), std::string("[1, 2]"),
                                    std::string("\xEF\xBB\xBF{}"), std::string("{\"a\": \"\xff\"}"),
                                    test::nested_member(100'000)}) {
        put(bytes);
        Settings settings(path());
        EXPECT_EQ(contents(), bytes) << "reading alone changes nothing";
        EXPECT_EQ(settings.take_set_aside(), std::nullopt);
        settings.set_size(18);
        settings.write(JsonEscape::Ascii);
        EXPECT_EQ(contents(), R"({"font_size": 18})");
        EXPECT_EQ(settings.take_set_aside(), std::filesystem::path(backup));
        EXPECT_EQ(settings.take_set_aside(), std::nullopt) << "told once";
        std::ostringstream kept;
        kept << std::ifstream(backup, std::ios::binary).rdbuf();
        EXPECT_EQ(kept.str(), bytes) << "the last unreadable file is the one kept";
        settings.set_size(20);
        settings.write(JsonEscape::Ascii);
        std::ostringstream still;
        still << std::ifstream(backup, std::ios::binary).rdbuf();
        EXPECT_EQ(still.str(), bytes) << "later writes leave the copy alone";
    }
}

TEST_F(SettingsFileTest, AReadableOrMissingFileIsNotCopied) {
    Settings missing(path());
    missing.write(JsonEscape::Ascii);
    put(R"({"font_size": 12})");
    Settings readable(path());
    readable.write(JsonEscape::Ascii);
    EXPECT_FALSE(std::filesystem::exists(path().string() + ".bak"));
    EXPECT_EQ(missing.take_set_aside(), std::nullopt);
    EXPECT_EQ(readable.take_set_aside(), std::nullopt);
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedIsMovedAsideWhole) {
    // A folder in the file's place cannot be read; it is kept under the backup name.
    std::filesystem::create_directories(path() / "inside");
    Settings settings(path());
    settings.set_size(16);
    settings.write(JsonEscape::Ascii);
    EXPECT_TRUE(std::filesystem::is_directory(path().string() + ".bak/inside"));
    EXPECT_EQ(contents(), R"({"font_size": 16})");
}

// A write that would not change what the file holds leaves the file alone, after a read or a
// write; a file changed or removed meanwhile is written again.
TEST_F(SettingsFileTest, WritesOnlyWhatChanged) {
    const auto file_id = [&] {
        struct stat status {};
        return ::stat(path().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto file_text = [&] {
        std::ostringstream out;
        out << std::ifstream(path()).rdbuf();
        return out.str();
    };
    const std::string stored = R"({"font_size": 20, "engine": "auto", "keep_en": false, "remember_keys": true})";
    put(stored);
    Settings settings(path());
    const auto read_file = file_id();
    settings.write(JsonEscape::Utf8);
    EXPECT_EQ(file_id(), read_file);  // what was read is written as it stood
    settings.set_size(22);
    settings.write(JsonEscape::Utf8);
    const auto written = file_id();
    EXPECT_NE(written, read_file);
    settings.set_size(22);
    settings.write(JsonEscape::Utf8);
    EXPECT_EQ(file_id(), written);

    put("{}");
    settings.write(JsonEscape::Utf8);
    EXPECT_NE(file_text().find("\"font_size\": 22"), std::string::npos);
    std::filesystem::remove(path());
    settings.write(JsonEscape::Utf8);
    EXPECT_NE(file_text().find("\"font_size\": 22"), std::string::npos);
}

TEST_F(SettingsFileTest, AFailedWriteIsIgnoredAndTheNextWriteCarriesEverything) {
    Settings settings(dir_ / "missing-folder" / ".vokra_ja.json");
    settings.set_size(20);
    settings.write(JsonEscape::Ascii);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing-folder"));
    std::filesystem::create_directories(dir_ / "missing-folder");
    settings.set_choices("auto", false, true);
    settings.write(JsonEscape::Utf8);
    std::ostringstream out;
    out << std::ifstream(dir_ / "missing-folder" / ".vokra_ja.json").rdbuf();
    EXPECT_EQ(out.str(), R"({"font_size": 20, "engine": "auto", "keep_en": false, "remember_keys": true})");
}

}  // namespace
}  // namespace vokra

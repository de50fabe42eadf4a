// The translation cache file: how it is read at construction and written after a run.
#include <gtest/gtest.h>

#include <filesystem>

#include "translate/engine_fakes.h"
#include "translate/cache_file.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using test::EngineFixture;

class CacheFile : public ::testing::Test, public EngineFixture {
protected:
    void SetUp() override { free.on(test::FREE_PATH, test::free_service()); }
};

TEST_F(CacheFile, WritesOneLineInMapOrder) {
    put_cache("{\n  \"b\": \"B\",\n  \"a\": \"A\"\n}\n");
    auto tr = make();
    EXPECT_EQ(tr->translate_many({"z", "a", "c"}).at("a"), "A");
    EXPECT_EQ(cache_text(), R"({"b": "B", "a": "A", "z": "訳z", "c": "訳c"})");
    EXPECT_FALSE(fs::exists(cache_path().string() + ".tmp"));
}

TEST_F(CacheFile, EscapesOnlyWhatJsonRequires) {
    free.on(test::FREE_PATH, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, test::free_reply({"「引用」\"\\\t/😀\x01\x1f末"}));
    });
    make()->translate_many({"say \"hi\"\\ \x7f"});
    EXPECT_EQ(cache_text(), R"({"say \"hi\"\\ )" "\x7f" R"(": "「引用」\"\\\t/😀\u0001\u001f末"})");
}

TEST_F(CacheFile, UnreadableFileStartsEmptyAndIsOverwritten) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"invalid JSON", R"({"house": "家")"},
        {"byte-order mark", "\xEF\xBB\xBF{\"house\": \"家\"}"},
        {"array", R"([{"house": "家"}])"},
        {"string", R"("house")"},
        {"invalid UTF-8", "{\"house\": \"\xE5\xAE\"}"},
        {"empty", ""},
        {"two objects", R"({"house": "家"} {})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.free.on(test::FREE_PATH, test::free_service());
        f.put_cache(c.bytes);
        EXPECT_EQ(f.make()->translate_many({"house"}).at("house"), "訳house");
        EXPECT_EQ(f.cache_text(), R"({"house": "訳house"})");
    }
    auto tr = make();  // no file at all
    EXPECT_EQ(tr->translate_many({"house"}).at("house"), "訳house");
    EXPECT_EQ(cache_text(), R"({"house": "訳house"})");
}

TEST_F(CacheFile, MembersThatAreNotStringsAreLeftOut) {
    put_cache(R"({"a": 1, "b": "B", "c": {"d": "x"}, "e": ["f", {"g": "h"}], "n": null, "t": true, "d": "x"})");
    auto tr = make();
    const auto answer = tr->translate_many({"a", "b", "d", "g"});
    EXPECT_EQ(answer.at("b"), "B");
    EXPECT_EQ(answer.at("d"), "x");
    EXPECT_EQ(answer.at("a"), "訳a");
    EXPECT_EQ(cache_text(), R"({"b": "B", "d": "x", "a": "訳a", "g": "訳g"})");
}

TEST_F(CacheFile, RepeatedNameKeepsItsFirstPlaceAndLastValue) {
    put_cache(R"({"a": "1", "b": "2", "a": "3"})");
    auto tr = make();
    EXPECT_EQ(tr->translate_many({"a", "c"}).at("a"), "3");
    EXPECT_EQ(cache_text(), R"({"a": "3", "b": "2", "c": "訳c"})");
}

// Read once, by the load that the construction starts and the first run waits for: a file
// written after that is never read.
TEST_F(CacheFile, IsReadOnlyOnce) {
    auto tr = make();
    EXPECT_TRUE(tr->translate_many({}).empty());
    put_cache(R"({"cat": "猫"})");
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "訳cat");
    EXPECT_EQ(cache_text(), R"({"cat": "訳cat"})");
}

TEST_F(CacheFile, FailedWriteLeavesTheOldFileAndKeepsEntries) {
    put_cache(R"({"old": "古"})");
    fs::create_directory(cache_path().string() + ".tmp");
    auto tr = make();
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "訳cat");
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_EQ(cache_text(), R"({"old": "古"})");

    fs::remove(cache_path().string() + ".tmp");
    tr->translate_many({"dog"});
    EXPECT_EQ(cache_text(), R"({"old": "古", "cat": "訳cat", "dog": "訳dog"})");
}

TEST(CacheFileText, EmptyMapIsTwoBraces) { EXPECT_EQ(cache_file_text(TranslationCache{}), "{}"); }

TEST(CacheFileText, ReadsBackWhatItWrites) {
    TranslationCache cache;
    for (int i = 0; i < 300; ++i) cache.set("text \"" + std::to_string(i) + "\"\n", "訳\t" + std::to_string(300 - i));
    const fs::path path = fs::temp_directory_path() / ("vokra_cache_roundtrip_" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << cache_file_text(cache);
    const TranslationCache back = read_cache_file(path);
    fs::remove(path);
    ASSERT_EQ(back.size(), cache.size());
    for (std::size_t i = 0; i < cache.size(); ++i) {
        EXPECT_EQ(back.entries()[i], cache.entries()[i]);
    }
}

}  // namespace
}  // namespace vokra

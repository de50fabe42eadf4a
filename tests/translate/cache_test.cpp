// The translation cache file: how it is read at construction and written after a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "translate/engine_fakes.h"
#include "support/deep_json.h"
#include "support/file_checks.h"
#include "support/unprivileged.h"
#include "translate/cache_file.h"

namespace vokra {
namespace {

namespace fs = std::filesystem;
using test::EngineFixture;

class CacheFile : public ::testing::Test, public EngineFixture {
protected:
    // The tests here mostly call make() without keys, which leaves the key-less service as the one
    // engine in the plan, so it is the one that needs an answer.
    void SetUp() override { free.on(test::FREE_PATH, test::free_service()); }
};

TEST_F(CacheFile, WritesOneLineInMapOrder) {
    put_cache("{\n  \"b\": \"B\",\n  \"a\": \"A\"\n}\n");
    auto tr = make();
    // "a" comes from the file and keeps its place there. "z" and "c" are new and are appended in
    // the order asked for, not sorted.
    EXPECT_EQ(tr->translate_many({"z", "a", "c"}).at("a"), "A");
    EXPECT_EQ(cache_text(), R"({"b": "B", "a": "A", "z": "訳z", "c": "訳c"})");
    // No temporary file may stay beside the cache once the run has ended.
    EXPECT_FALSE(fs::exists(cache_path().string() + ".tmp"));
}

TEST_F(CacheFile, EscapesOnlyWhatJsonRequires) {
    free.on(test::FREE_PATH, [](const httplib::Request&, httplib::Response& res) {
        test::reply_json(res, test::free_reply({"「引用」\"\\\t/😀\x01\x1f末"}));
    });
    make()->translate_many({"say \"hi\"\\ \x7f"});
    // The expected text is split into three literals because a raw string would take \x7f as four
    // characters. DEL, the slash and the non-ASCII text are written as they are; the quote, the
    // backslash and the control characters are escaped, with the short form for the tab.
    EXPECT_EQ(cache_text(), R"({"say \"hi\"\\ )" "\x7f" R"(": "「引用」\"\\\t/😀\u0001\u001f末"})");
}

TEST_F(CacheFile, UnreadableFileStartsEmptyAndIsSetAsideBeforeTheFirstWrite) {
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
        {"nested 100,000 levels", test::nested_member(100'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture of its own gives each case a fresh folder, so set-aside files from one case
        // are not counted in the next.
        EngineFixture f;
        f.free.on(test::FREE_PATH, test::free_service());
        f.put_cache(c.bytes);
        auto tr = f.make();
        EXPECT_EQ(f.cache_text(), c.bytes) << "reading alone changes nothing";
        EXPECT_EQ(tr->translate_many({"house"}).at("house"), "訳house");
        // The old content is not merged in: the file holds just what this run translated, and the
        // old bytes survive in the set-aside copy checked below.
        EXPECT_EQ(f.cache_text(), R"({"house": "訳house"})");
        const auto kept = test::set_aside_files(f.cache_path());
        if (c.bytes.empty()) {
            EXPECT_TRUE(kept.empty()) << "an empty file holds nothing to keep";
        } else {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(test::bytes_of(kept[0]), c.bytes);
        }
    }
    auto tr = make();  // no file at all
    EXPECT_EQ(tr->translate_many({"house"}).at("house"), "訳house");
    EXPECT_EQ(cache_text(), R"({"house": "訳house"})");
}

TEST_F(CacheFile, MembersThatAreNotStringsAreLeftOut) {
    put_cache(R"({"a": 1, "b": "B", "c": {"d": "x"}, "e": ["f", {"g": "h"}], "n": null, "t": true, "d": "x"})");
    auto tr = make();
    // "g" occurs only inside the array under "e", so it counts as unknown and is translated. "d"
    // occurs both inside "c" and as a member of its own, and the latter supplies its value.
    const auto answer = tr->translate_many({"a", "b", "d", "g"});
    EXPECT_EQ(answer.at("b"), "B");
    EXPECT_EQ(answer.at("d"), "x");
    EXPECT_EQ(answer.at("a"), "訳a");
    // The usable members come first in file order, then the new ones. The values that were not
    // strings are gone after this write, and "a" gets a translation in place of its number.
    EXPECT_EQ(cache_text(), R"({"b": "B", "d": "x", "a": "訳a", "g": "訳g"})");
}

TEST_F(CacheFile, RepeatedNameKeepsItsFirstPlaceAndLastValue) {
    put_cache(R"({"a": "1", "b": "2", "a": "3"})");
    auto tr = make();
    EXPECT_EQ(tr->translate_many({"a", "c"}).at("a"), "3");
    // The new value "3" moves up to where "1" stood, before "b", and the name is written once.
    EXPECT_EQ(cache_text(), R"({"a": "3", "b": "2", "c": "訳c"})");
}

// Read once, by the load that the construction starts and the first run waits for: a file
// written after that is never read.
TEST_F(CacheFile, IsReadOnlyOnce) {
    auto tr = make();
    // The empty run waits for the load to finish. Without it, the load could still be under way
    // when the file is written below and might pick up "猫".
    EXPECT_TRUE(tr->translate_many({}).empty());
    put_cache(R"({"cat": "猫"})");
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "訳cat");
    // The translator's own value wins over the one found on disk for the same name.
    EXPECT_EQ(cache_text(), R"({"cat": "訳cat"})");
}

TEST_F(CacheFile, AFileThatCannotBeOpenedIsNeverReplacedAndTheEntriesWait) {
    auto tr = make();
    // A folder in the file's place cannot be read, as a file without read permission cannot.
    fs::create_directories(cache_path() / "inside");
    // Failing to save does not spoil the run: the translation is returned and no warning is set.
    EXPECT_EQ(tr->translate_many({"cat"}).at("cat"), "訳cat");
    EXPECT_EQ(tr->status().warning, "");
    EXPECT_TRUE(fs::is_directory(cache_path() / "inside"));
    EXPECT_TRUE(test::set_aside_files(cache_path()).empty());

    fs::remove_all(cache_path());
    // "cat" was kept in memory while the path was blocked, so the next run that can write saves it
    // along with "dog".
    tr->translate_many({"dog"});
    EXPECT_EQ(cache_text(), R"({"cat": "訳cat", "dog": "訳dog"})");
}

TEST_F(CacheFile, AFileWithoutReadPermissionIsNeverReplaced) {
    put_cache(R"({"mine": "私の"})");
    fs::permissions(cache_path(), fs::perms::none);
    fs::permissions(cache_path().parent_path(), fs::perms::all);  // the child may write beside it
    TranslationCache cache;
    cache.set("cat", "猫");
    std::optional<FileStamp> written;
    // Root ignores permission bits, so the write is tried without privileges. The lambda turns the
    // result round: true means that write_cache_file reported failure.
    EXPECT_TRUE(test::run_unprivileged([&] { return !write_cache_file(cache_path(), cache, written); }));
    // Reading is allowed again so that cache_text() can see the bytes.
    fs::permissions(cache_path(), fs::perms::owner_read);
    EXPECT_EQ(cache_text(), R"({"mine": "私の"})");
}

TEST_F(CacheFile, TwoInstancesKeepEachOthersEntries) {
    put_cache(R"({"old": "古"})");
    auto first = make();
    auto second = make();
    first->translate_many({"cat"});
    second->translate_many({"dog"});
    // This write finds "dog" on disk, put there by the second translator. It keeps its own "old",
    // "cat" and "bird" in their order and appends "dog" after them.
    first->translate_many({"bird"});
    // The writer's own entries first, then those that the other added meanwhile.
    EXPECT_EQ(cache_text(), R"({"old": "古", "cat": "訳cat", "bird": "訳bird", "dog": "訳dog"})");
    // And the other's translation is not asked for again.
    const std::size_t sent = total_requests();
    // The merge also reached the first translator's memory, not just the file, so "dog" is
    // answered without a request.
    EXPECT_EQ(first->translate_many({"dog"}).at("dog"), "訳dog");
    EXPECT_EQ(total_requests(), sent);
}

TEST(CacheFileWrite, ConcurrentWritersLoseNoEntry) {
    EngineFixture f;
    constexpr int WRITERS = 4;
    constexpr int ROUND_COUNT = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        // The writer's number is captured by value because the loop variable changes while the
        // thread runs. Each thread has its own cache and its own file stamp, as separate
        // translators would, so the file is all they share.
        writers.emplace_back([&, w] {
            TranslationCache mine;
            std::optional<FileStamp> written;
            for (int r = 0; r < ROUND_COUNT; ++r) {
                // The names of different writers never collide, so the final file must hold 4 × 25
                // = 100 entries. A write that replaced the file without merging what others had
                // added would leave fewer.
                mine.set("w" + std::to_string(w) + "-" + std::to_string(r), "訳");
                write_cache_file(f.cache_path(), mine, written);
            }
        });
    }
    for (auto& t : writers) t.join();
    const TranslationCache on_disk = read_cache_file(f.cache_path());
    EXPECT_EQ(on_disk.size(), static_cast<std::size_t>(WRITERS * ROUND_COUNT));
}

TEST(CacheFileText, EmptyMapIsTwoBraces) { EXPECT_EQ(cache_file_text(TranslationCache{}), "{}"); }

TEST(CacheFileText, ReadsBackWhatItWrites) {
    TranslationCache cache;
    // Names hold quotes and a line feed and values hold a tab, so the escapes are tested in both
    // directions. Counting the values down from 300 makes a value paired with the wrong name show
    // up.
    for (int i = 0; i < 300; ++i) cache.set("text \"" + std::to_string(i) + "\"\n", "訳\t" + std::to_string(300 - i));
    const fs::path path = fs::temp_directory_path() / ("vokra_cache_roundtrip_" + std::to_string(::getpid()));
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(path, std::ios::binary) << cache_file_text(cache);
    const TranslationCache back = read_cache_file(path);
    fs::remove(path);
    ASSERT_EQ(back.size(), cache.size());
    // Comparing by index checks the order as well as the content.
    for (std::size_t i = 0; i < cache.size(); ++i) {
        EXPECT_EQ(back.entries()[i], cache.entries()[i]);
    }
}

}  // namespace
}  // namespace vokra

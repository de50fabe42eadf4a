/*
 * Checks how ApiKeys moves the two API keys between the settings file, the key store and the input
 * fields. A test fills the store or a settings file, calls load, types into the fake fields and
 * calls save, then looks at the fields' texts, the store's entries and its count of writes. The
 * later tests hold back the store's reads, so that typing, saving or the end of ApiKeys comes
 * before the answer. load has to come before save, as it is what starts the reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "lookup/api_keys.h"
#include "support/memory_store.h"

namespace vokra {
namespace {

// Stands in for an input field. It keeps apart text set by the program and text typed by the user,
// because a late answer from the store may replace the first but not the second.
class FakeField : public KeyField {
public:
    std::string value;
    bool typed = false;

    std::string text() const override { return value; }
    void set_text(const std::string& text) override {
        value = text;
        // Text put in by the program does not count as an edit, even if the user had typed before.
        typed = false;
    }
    bool edited() const override { return typed; }
    void type(const std::string& text) {
        value = text;
        typed = true;
    }
};

// Holds one ApiKeys over a memory store and two fake fields. The store is shared with ApiKeys, so
// a test can change its entries or its switches at any time before or after load.
class ApiKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so tests running side by side do not overwrite
        // each other's settings.
        path_ = std::filesystem::temp_directory_path() /
                ("vokra-keys-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { std::filesystem::remove(path_); }

    Settings settings_with(const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Settings reads it.
        std::ofstream(path_, std::ios::binary) << json;
        return Settings(path_);
    }

    // Loads the keys from settings holding `json`, and gives back what is left of them.
    Settings load(const std::string& json, bool remember = true) {
        Settings settings = settings_with(json);
        keys_.load(settings, remember);
        return settings;
    }

    std::filesystem::path path_;
    std::shared_ptr<test::MemoryStore> store_ = std::make_shared<test::MemoryStore>();
    FakeField google_;
    FakeField deepl_;
    // Declared last because it is built from the store and the fields above: they exist before it
    // and are destroyed after it.
    ApiKeys keys_{store_, google_, deepl_};
};

// The keys leave the settings even though the stored ones win, while the unrelated member "x"
// stays.
TEST_F(ApiKeysTest, AStoredKeyWinsOverTheSettingsAndIsNotRewritten) {
    store_->entries = {{"google_api_key", "stored-g"}, {"deepl_api_key", "stored-d"}};
    Settings settings = load(R"({"google_key": "file-g", "deepl_key": "file-d", "x": 1})");
    EXPECT_EQ(google_.value, "stored-g");
    EXPECT_EQ(deepl_.value, "stored-d");
    EXPECT_EQ(store_->writes, 0);
    EXPECT_EQ(settings.conf().dump(), R"({"x":1})");
}

// A key is taken over with its blanks, unlike one that save stores. A value that is no string
// counts as no key, but is removed from the settings as well.
TEST_F(ApiKeysTest, AKeyFromTheSettingsIsTakenOverWhenRemembering) {
    Settings settings = load(R"({"google_key": " file-g ", "deepl_key": ["not text"]})");
    EXPECT_EQ(google_.value, " file-g ");
    EXPECT_EQ(deepl_.value, "");
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", " file-g "}}));
    EXPECT_EQ(settings.conf().dump(), "{}");
}

TEST_F(ApiKeysTest, NotRememberingShowsTheSettingsKeyWithoutStoringIt) {
    load(R"({"deepl_key": "file-d"})", false);
    EXPECT_EQ(deepl_.value, "file-d");
    EXPECT_EQ(store_->writes, 0);
}

// The callback runs once for the whole life of the keys: the refusal during load counts, and the
// later one for the typed DeepL key does not raise the number again.
TEST_F(ApiKeysTest, ABrokenStoreCountsAsEmptyAndItsFirstRefusalIsTold) {
    store_->broken = true;
    int told = 0;
    keys_.on_store_failure([&] { ++told; });
    load(R"({"google_key": "file-g"})");
    EXPECT_EQ(google_.value, "file-g");
    EXPECT_EQ(told, 1) << "the key taken over from the settings was refused";
    keys_.save(true);
    deepl_.type("d");
    keys_.save(true);
    EXPECT_TRUE(store_->entries.empty());
    EXPECT_EQ(told, 1);
    // Removals that fail lose no key, and are not told.
    keys_.save(false);
    EXPECT_EQ(told, 1);
}

TEST_F(ApiKeysTest, AWorkingStoreIsNeverToldAsRefusing) {
    int told = 0;
    keys_.on_store_failure([&] { ++told; });
    load(R"({"google_key": "file-g"})");
    deepl_.type("d");
    keys_.save(true);
    keys_.save(false);
    EXPECT_EQ(told, 0);
}

// Trimming covers the ideographic space U+3000 too. The DeepL text is nothing but blanks, so its
// old entry is deleted; the field itself keeps what was typed.
TEST_F(ApiKeysTest, SavingStoresTrimmedTextsAndDeletesEmptyOnes) {
    store_->entries = {{"deepl_api_key", "old"}};
    load("{}");
    google_.type(" \tnew-g\u3000");
    deepl_.type("   ");
    keys_.save(true);
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", "new-g"}}));
    EXPECT_EQ(google_.value, " \tnew-g\u3000");
}

// The steps build on each other, and the count runs on through them. "  g " trims to the stored
// "g" and costs nothing, "g2" makes 1, forgetting removes just the Google entry and makes 2, and
// remembering again stores "g2" anew for 3. The DeepL key adds one store and one removal, which
// gives 5.
TEST_F(ApiKeysTest, TheStoreIsTouchedOnlyForAFieldChangedSinceTheLastWrite) {
    store_->entries = {{"google_api_key", "g"}};
    load("{}");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool remember;
        int writes;  // store and remove calls so far
    };
    const Step steps[] = {
        {"searches with the keys as read", [] {}, true, 0},
        {"again", [] {}, true, 0},
        {"blanks around the same key", [&] { google_.type("  g "); }, true, 0},
        {"a new key", [&] { google_.type("g2"); }, true, 1},
        {"the new key again", [] {}, true, 1},
        {"not remembering: the stored entry goes, the absent one is left", [] {}, false, 2},
        {"still not remembering", [] {}, false, 2},
        {"remembering again", [] {}, true, 3},
        {"a DeepL key", [&] { deepl_.type("d"); }, true, 4},
        {"the DeepL key emptied", [&] { deepl_.type(""); }, true, 5},
        {"nothing changed", [] {}, true, 5},
    };
    for (const Step& step : steps) {
        step.act();
        keys_.save(step.remember);
        EXPECT_EQ(store_->writes, step.writes) << step.what;
    }
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"google_api_key", "g2"}}));
}

// The refused call is itself counted, so the total stays at 1 only if the three saves do not try
// the same key again.
TEST_F(ApiKeysTest, ARefusingStoreIsNotAskedAgainForTheSameKey) {
    store_->broken = true;
    load(R"({"google_key": "file-g"})");
    EXPECT_EQ(store_->writes, 1) << "the key taken over";
    for (int search = 0; search < 3; ++search) keys_.save(true);
    EXPECT_EQ(store_->writes, 1);
}

// Entries under other names stay in the store, and the fields go on showing their keys.
TEST_F(ApiKeysTest, SavingWithoutRememberingDeletesBothEntries) {
    store_->entries = {{"google_api_key", "g"}, {"deepl_api_key", "d"}, {"other", "o"}};
    load("{}");
    keys_.save(false);
    EXPECT_EQ(store_->entries, (std::map<std::string, std::string>{{"other", "o"}}));
    EXPECT_EQ(google_.value, "g");
    EXPECT_EQ(deepl_.value, "d");
}

// While the read is pending the Google field is empty only because no answer has come, so the save
// must not take that for a deleted key. The typed DeepL key is stored at once, and the late answer
// "d" does not replace it.
TEST_F(ApiKeysTest, AnUnansweredReadKeepsItsEntryThroughASave) {
    store_->hold_reads = true;
    store_->entries = {{"google_api_key", "g"}, {"deepl_api_key", "d"}};
    load("{}");
    deepl_.type("typed-d");
    keys_.save(true);
    EXPECT_EQ(store_->entries.at("google_api_key"), "g");
    EXPECT_EQ(store_->entries.at("deepl_api_key"), "typed-d");
    store_->release_reads();
    EXPECT_EQ(google_.value, "g");
    EXPECT_EQ(deepl_.value, "typed-d");
}

// The store answers that it has no entry, which would normally lead to taking over "file-g"; the
// typing in between rules that out.
TEST_F(ApiKeysTest, ALateReadNeitherOverwritesTypingNorTakesOver) {
    store_->hold_reads = true;
    load(R"({"google_key": "file-g"})");
    google_.type("typed-g");
    store_->release_reads();
    EXPECT_EQ(google_.value, "typed-g");
    EXPECT_EQ(store_->writes, 0);
}

// The settings key is still shown, but the remember flag given to load no longer holds once
// save(false) has been called.
TEST_F(ApiKeysTest, NoTakeOverAfterTheUserTurnedRememberingOff) {
    store_->hold_reads = true;
    load(R"({"google_key": "file-g"})");
    keys_.save(false);
    store_->release_reads();
    EXPECT_EQ(google_.value, "file-g");
    EXPECT_TRUE(store_->entries.empty());
}

// The fields are declared outside the block so that they outlive the keys, and the answer arriving
// afterwards can be seen to change nothing.
TEST_F(ApiKeysTest, AnswersAfterTheKeysAreGoneAreIgnored) {
    store_->hold_reads = true;
    store_->entries = {{"google_api_key", "g"}};
    FakeField google;
    FakeField deepl;
    {
        ApiKeys keys(store_, google, deepl);
        Settings settings = settings_with("{}");
        keys.load(settings, true);
    }
    store_->release_reads();
    EXPECT_EQ(google.value, "");
}

}  // namespace
}  // namespace vokra

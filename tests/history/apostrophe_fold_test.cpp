// Words that differ only in how an apostrophe between their letters is written share their key,
// in new stores and in stores written before the key folded apostrophes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "history/row_codec.h"
#include "history/schema.h"
#include "history/sqlite.h"
#include "history/store.h"
#include "history/word_fold.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

const std::vector<std::string> APOSTROPHES = {"'", "\u2019", "\u02BC", "\u2018", "`", "\u00B4"};

// The word with its apostrophe (the %) written `apostrophe`.
std::string spelled(std::string_view word, const std::string& apostrophe) {
    std::string out(word);
    return out.replace(out.find('%'), 1, apostrophe);
}

TEST(ApostropheFold, EveryApostropheBetweenLettersFoldsToOne) {
    for (const std::string& apostrophe : APOSTROPHES) {
        for (const char* word : {"м%ясо", "П%ЯТЬ", "об%\u0454кт", "сім%ї", "пі\u0301%ять"}) {
            EXPECT_EQ(fold_word(spelled(word, apostrophe)), fold_word(spelled(word, "'"))) << spelled(word, apostrophe);
        }
    }
    EXPECT_EQ(fold_word("М\u2019ЯСО"), "м'ясо");
}

// At a word's ends they are quotes and stay what they were.
TEST(ApostropheFold, QuotesAroundAWordAreNoApostrophes) {
    for (const std::string word : {"\u2018слово\u2019", "`слово\u00B4", "\u02BCслово"}) {
        EXPECT_EQ(fold_word(word), word);
    }
    EXPECT_EQ(fold_word("\u2018м\u2019ясо\u2019"), "\u2018м'ясо\u2019");
    EXPECT_NE(fold_word("м\u2019\u2019ясо"), fold_word("м'ясо"));
}

// What is typed so far, or searched for within words, may end or begin between two letters.
TEST(ApostropheFold, PiecesOfWordsFoldTheirApostrophesAtTheirEnds) {
    for (const std::string& apostrophe : APOSTROPHES) {
        EXPECT_EQ(fold_word_part("М" + apostrophe), "м'") << apostrophe;
        EXPECT_EQ(fold_word_part(apostrophe + "ЯСО"), "'ясо") << apostrophe;
    }
    EXPECT_EQ(fold_word_part("1\u2019"), "1\u2019");
}

TEST(ApostropheFold, SpellingsShareTheirHistoryAndBookEntry) {
    test::TempFolder folder;
    OpenReport report;
    const auto store = HistoryStore::open(folder / "h.sqlite3", report);
    ASSERT_TRUE(store);
    const std::int64_t id = store->record({{"м\u2019ясо", "en-uk", 1, "free", ResultSource::Search}, {}});
    store->add_to_book({{"м\u02BCясо", "en-uk", 2, "free", ResultSource::Search}, {}});
    for (const std::string& apostrophe : APOSTROPHES) {
        const std::string word = spelled("м%ясо", apostrophe);
        const auto found = store->latest(word, "en-uk");
        ASSERT_TRUE(found) << word;
        EXPECT_EQ(found->entry.id, id) << word;
        EXPECT_TRUE(store->in_book(word, "en-uk")) << word;
        EXPECT_EQ(store->completions("м" + apostrophe, 5), std::vector<std::string>{"м\u2019ясо"}) << word;
    }
}

// A store of the version before: its keys hold the apostrophes as they were typed.
TEST(ApostropheFold, AnOlderStoresWordsAreFoundAfterItsUpgrade) {
    test::TempFolder folder;
    const auto path = folder / "h.sqlite3";
    {
        Database db(path);
        migrate(db, migrations().first(2));
        Statement result(db, "INSERT INTO results(id, rows) VALUES (1, ?1)");
        result.bind_blob(1, pack_rows({})).step();
        db.exec(R"sql(
            INSERT INTO searches(time, word, folded, dict, engine, source, result_id) VALUES
                (1, 'м’ясо', 'м’ясо', 'en-uk', 'free', 0, 1),
                (2, 'Мʼясо', 'мʼясо', 'en-uk', 'free', 0, 1),
                (3, 'м''ясо', 'м''ясо', 'en-uk', 'free', 0, 1),
                (4, '‘кіт’', '‘кіт’', 'en-uk', 'free', 0, 1);
            INSERT INTO book(added, word, folded, dict, rows) SELECT 5, 'пʼять', 'пʼять', 'en-uk', rows FROM results;
        )sql");
    }
    OpenReport report;
    const auto store = HistoryStore::open(path, report);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->completions("м", 5), std::vector<std::string>{"м'ясо"});
    for (const std::string word : {"м'ясо", "м\u2019ясо", "м`ясо"}) {
        const auto found = store->latest(word, "en-uk");
        ASSERT_TRUE(found) << word;
        EXPECT_EQ(found->entry.id, 3) << word;
    }
    EXPECT_TRUE(store->latest("\u2018кіт\u2019", "en-uk"));
    EXPECT_TRUE(store->in_book("п'ять", "en-uk"));
    EXPECT_EQ(store->entries("ясо", 10).size(), 3u);
    store->remove({3});
    EXPECT_EQ(store->latest("м'ясо", "en-uk")->entry.id, 2);
}

}  // namespace
}  // namespace vokra

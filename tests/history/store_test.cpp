/*
 * Checks what a history store answers after searches are recorded, removed or cleared, and how its
 * word book behaves beside them. Each test starts with a new store in a folder of its own.
 * Searches go in through a helper that stamps them with a rising time, and answers are read back
 * through the store itself. Where sharing of stored rows matters, a second connection counts the
 * rows of a table directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/sqlite.h"
#include "history/store.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

std::vector<ResultRow> rows_of(const std::string& head, const std::string& ja) {
    return {{"head", {{false, head}}}, {"body", {{false, "1. "}, {true, ja}}}};
}

class StoreTest : public ::testing::Test {
protected:
    // EXPECT, since GoogleTest's fatal ASSERT macros do not compile in a constructor.
    StoreTest() {
        OpenReport report;
        store_ = HistoryStore::open(folder_ / "history.sqlite3", report);
        EXPECT_EQ(report.state, OpenReport::State::Ready);
    }

    // The default rows are the same whatever the word, so two plain calls record equal results;
    // the sharing test counts on that. The clock moves before use, so the first search has time
    // 1'700'000'001.
    std::int64_t record(const std::string& word, std::optional<std::string> dict = "en-uk",
                        std::vector<ResultRow> rows = rows_of("слово", "言葉")) {
        return store_->record({{word, std::move(dict), ++clock_, "free", ResultSource::Search}, std::move(rows)});
    }

    // SQL parameters cannot stand for a table name, so it is joined into the text. A separate
    // connection sees only committed changes, so the counts also show that the store has
    // committed.
    std::int64_t count(const char* table) {
        Database db(folder_ / "history.sqlite3");
        Statement query(db, (std::string("SELECT count(*) FROM ") + table).c_str());
        query.step();
        return query.integer(0);
    }

    // Declared before the store so that it is destroyed after it: the database is closed by then.
    test::TempFolder folder_;
    std::unique_ptr<HistoryStore> store_;
    std::int64_t clock_ = 1'700'000'000;
};

TEST_F(StoreTest, ResultsReadBackByIdAndByWordAndDictionary) {
    const auto rows = rows_of("їжак", "ハリネズミ");
    const std::int64_t id = store_->record({{"Їжак", "en-uk", 42, "deepl", ResultSource::Correction}, rows});
    record("пес");

    const auto by_id = store_->result(id);
    ASSERT_TRUE(by_id);
    EXPECT_EQ(by_id->rows, rows);
    EXPECT_EQ(by_id->entry, (HistoryEntry{{"Їжак", "en-uk", 42, "deepl", ResultSource::Correction}, id}));

    // The same word as the result key folds it: blanks, case and composition do not count.
    for (const std::string variant : {"їжак", "  ЇЖАК ", "\u0456\u0308жак"}) {
        // The last variant spells ї as і and a combining diaeresis, which folding has to bring to
        // the same key.
        const auto found = store_->latest(variant, "en-uk");
        ASSERT_TRUE(found) << variant;
        EXPECT_EQ(found->entry.id, id) << variant;
    }
    EXPECT_FALSE(store_->latest("їжак", "uk-en"));
    // Folding composes marks but does not drop them: і without its diaeresis is another letter.
    EXPECT_FALSE(store_->latest("іжак", "en-uk"));
    EXPECT_FALSE(store_->result(id + 100));
}

TEST_F(StoreTest, LatestAnswerIsTheNewestOfThatDictionaryOrOfAnyWithoutOne) {
    const std::int64_t plain = record("дім", std::nullopt, rows_of("дім", "住まい"));
    const std::int64_t english = record("дім", "en-uk", rows_of("дім", "家"));
    record("дім", "uk-en", rows_of("дім", "別"));
    record("дах", "en-uk", rows_of("дах", "屋根"));

    struct Case {
        std::optional<std::string> dict;
        std::int64_t expected;
    };
    // Ids run on by one here: plain, then english, then the uk-en search at plain + 2. The дах
    // search after them is newer still but another word, so it must not be the answer.
    const std::int64_t newest_any = plain + 2;
    for (const Case& c : {Case{"en-uk", english}, Case{std::nullopt, newest_any}}) {
        const auto found = store_->latest("ДІМ", c.dict);
        ASSERT_TRUE(found) << c.dict.value_or("none");
        EXPECT_EQ(found->entry.id, c.expected) << c.dict.value_or("none");
    }
    EXPECT_EQ(store_->latest("дім", "en-uk")->rows, rows_of("дім", "家"));
    EXPECT_FALSE(store_->latest("дім", "de-uk"));
}

TEST_F(StoreTest, CompletionsArePrefixMatchesIgnoringCaseNewestFirstEachWordOnce) {
    for (const char* word : {"слон", "слово", "сон", "Слово", "50%", "a_b", "СЛІД"}) record(word);
    record("слово", "uk-en");  // another dictionary: still one completion

    struct Case {
        const char* prefix;
        std::vector<std::string> expected;
    };
    // For "сл" the newest match is the last слово, then СЛІД, then слон; the earlier Слово folds
    // to a word already given, so only the newest spelling appears.
    const Case cases[] = {
        {"сл", {"слово", "СЛІД", "слон"}},
        {"СЛО", {"слово", "слон"}},
        {" сл", {"слово", "СЛІД", "слон"}},
        {"слов", {"слово"}},
        {"%", {}},  // bound as text: no pattern characters
        {"_", {}},
        {"5", {"50%"}},
        {"a_", {"a_b"}},
        {"", {}},
        {"x", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(store_->completions(c.prefix, 10), c.expected) << c.prefix;
    EXPECT_EQ(store_->completions("с", 2), (std::vector<std::string>{"слово", "СЛІД"}));
}

TEST_F(StoreTest, EntriesAreNewestFirstAndFilteredByFoldedSubstring) {
    const std::int64_t a = record("Привіт");
    const std::int64_t b = record("'; DROP TABLE searches; --");
    const std::int64_t c = record("вітер");
    auto ids = [](const std::vector<HistoryEntry>& entries) {
        std::vector<std::int64_t> out;
        for (const auto& e : entries) out.push_back(e.id);
        return out;
    };
    EXPECT_EQ(ids(store_->entries("", 10)), (std::vector<std::int64_t>{c, b, a}));
    EXPECT_EQ(ids(store_->entries("ВІТ", 10)), (std::vector<std::int64_t>{c, a}));
    EXPECT_EQ(ids(store_->entries("drop table", 10)), (std::vector<std::int64_t>{b}));
    EXPECT_EQ(ids(store_->entries("", 2)), (std::vector<std::int64_t>{c, b}));
    // A percent sign is looked for as itself. An empty filter lists everything, while an empty
    // completion prefix gives nothing.
    EXPECT_EQ(ids(store_->entries("%", 10)), (std::vector<std::int64_t>{}));
}

TEST_F(StoreTest, RepeatedLookupsShareTheirRowsUntilTheLastOneIsRemoved) {
    const std::int64_t first = record("мова");
    const std::int64_t second = record("Мова");
    record("мова", "en-uk", rows_of("мова", "言語"));  // other rows: stored apart
    EXPECT_EQ(count("results"), 2);

    // The first two searches differ only in a capital and share one result, which must stay while
    // the second still needs it. Removing that one too takes the count from 2 to 1.
    store_->remove({first});
    EXPECT_EQ(count("results"), 2);
    ASSERT_TRUE(store_->result(second));
    EXPECT_EQ(store_->result(second)->rows, rows_of("слово", "言葉"));

    store_->remove({second});
    EXPECT_EQ(count("results"), 1);
    EXPECT_EQ(count("searches"), 1);

    store_->clear();
    EXPECT_EQ(count("results"), 0);
    EXPECT_EQ(count("searches"), 0);
    EXPECT_TRUE(store_->completions("м", 5).empty());
}

TEST_F(StoreTest, WordBookKeepsOneEntryPerWordAndDictionaryInTheOrderMarked) {
    const auto rows = rows_of("сонце", "太陽");
    store_->add_to_book({{"Сонце", "en-uk", 10, "", ResultSource::Search}, rows});
    store_->add_to_book({{"місяць", std::nullopt, 11, "", ResultSource::Search}, rows_of("місяць", "月")});
    store_->add_to_book({{"сонце", "uk-en", 12, "", ResultSource::Search}, rows});

    EXPECT_TRUE(store_->in_book(" СОНЦЕ", "en-uk"));
    EXPECT_TRUE(store_->in_book("місяць", std::nullopt));
    EXPECT_FALSE(store_->in_book("місяць", "en-uk"));

    // The key is the folded word with its dictionary, so this replaces the first entry and moves
    // it to the end: місяць, сонце for uk-en, сонце for en-uk. The spelling, time and rows are the
    // new ones.
    store_->add_to_book({{"сонце", "en-uk", 13, "", ResultSource::Search}, rows_of("сонце", "日")});  // marked again
    auto book = store_->book();
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book[0].word, "місяць");
    EXPECT_EQ(book[0].dict, std::nullopt);
    EXPECT_EQ(book[2].word, "сонце");
    EXPECT_EQ(book[2].added, 13);
    EXPECT_EQ(book[2].rows, rows_of("сонце", "日"));

    store_->remove_from_book("Сонце", "en-uk");
    // The id comes from the list read before the removal above; that removal leaves it valid.
    store_->remove_from_book({book[0].id});
    book = store_->book();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].dict, "uk-en");
    // The book is no part of the history: clearing the history keeps it.
    store_->clear();
    EXPECT_EQ(store_->book().size(), 1u);
}

}  // namespace
}  // namespace vokra

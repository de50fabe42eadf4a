/*
 * Uses HistoryClient as its owner does: requests go to the store's own thread, and replies and
 * status texts come back as closures on a queue that the owner runs. The fixture keeps the store
 * in a temporary folder and collects the status texts. Its helpers answer() and done() turn a
 * request into a waiting call by running the queue until the reply has come. Requests are served
 * in order, so a record made without a reply is there for the next question. A test opens the
 * client before it asks anything, and the last tests start from stores that are broken, too new,
 * impossible to open or old.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "history/schema.h"
#include "history/sqlite.h"
#include "lookup/history_client.h"
#include "lookup_support.h"
#include "support/first_version_store.h"

namespace vokra {
namespace {

// Two tags, both values of the flag and a trailing space, so that a loss of any of these on the
// way through the store is noticed.
const std::vector<ResultRow> ROWS = {{"head", {{false, "хата "}, {true, "家"}}}, {"body", {{true, "家庭"}}}};

// Leaves the rows empty: record() passes them separately, and a test of the book fills them in
// where it needs them.
SearchRecord record_of(const std::string& word, std::int64_t time, std::optional<std::string> dict = "en-uk") {
    return {{word, std::move(dict), time, "free", ResultSource::Search}, {}};
}

class HistoryClientTest : public ::testing::Test {
protected:
    // The same path on each call, so a second open() within a test finds the store that the first
    // one left.
    std::filesystem::path path() const { return dir_ / ".vokra_ja_history.sqlite3"; }

    void open() {
        client_ = std::make_unique<HistoryClient>(path(), queue_,
                                                  [this](const std::string& text) { statuses_.push_back(text); });
    }

    // Asks through `call` and runs the owner's queue until the reply has come.
    template <typename Result, typename Call>
    Result answer(Call call) {
        // Result cannot be deduced from the call, so callers name it, and it must be default
        // constructible: if no reply comes, the test is marked as failed and goes on with an empty
        // value.
        std::optional<Result> got;
        call([&](Result value) { got = std::move(value); });
        EXPECT_TRUE(queue_->run_until([&] { return got.has_value(); })) << "no reply";
        return got.value_or(Result{});
    }
    template <typename Call>
    void done(Call call) {
        bool finished = false;
        call([&] { finished = true; });
        EXPECT_TRUE(queue_->run_until([&] { return finished; })) << "never done";
    }

    std::vector<HistoryEntry> entries(const std::string& filter = "") {
        return answer<std::vector<HistoryEntry>>([&](auto reply) { client_->entries(filter, reply); });
    }
    std::vector<std::string> completions(const std::string& prefix) {
        return answer<std::vector<std::string>>([&](auto reply) { client_->completions(prefix, reply); });
    }
    std::vector<BookEntry> book() {
        return answer<std::vector<BookEntry>>([&](auto reply) { client_->book(reply); });
    }
    bool in_book(const std::string& word, std::optional<std::string> dict = "en-uk") {
        return answer<bool>([&](auto reply) { client_->in_book(word, dict, reply); });
    }
    void record(const std::string& word, std::int64_t time, std::optional<std::string> dict = "en-uk") {
        // The rows are shared and const, so the store's thread can read them without a copy being
        // made here.
        client_->record(record_of(word, time, std::move(dict)), std::make_shared<const std::vector<ResultRow>>(ROWS));
    }

    // Members are destroyed in reverse order: the client goes first and ends its thread, while the
    // status list, the queue and the folder still exist.
    test::TempFolder dir_;
    std::shared_ptr<test::RecordingQueue> queue_ = std::make_shared<test::RecordingQueue>();
    std::vector<std::string> statuses_;
    std::unique_ptr<HistoryClient> client_;
};

TEST_F(HistoryClientTest, RepliesArePostedAndRunOnTheOwnersThread) {
    open();
    record("хата", 100);
    std::optional<std::thread::id> replied_on;
    client_->completions("х", [&](std::vector<std::string>) { replied_on = std::this_thread::get_id(); });
    ASSERT_TRUE(queue_->wait_for(1));
    EXPECT_FALSE(replied_on) << "nothing runs before the owner runs its queue";
    queue_->run_all();
    EXPECT_EQ(replied_on, std::this_thread::get_id());
    EXPECT_TRUE(statuses_.empty()) << "a store that opened well says nothing";
}

TEST_F(HistoryClientTest, RecordedResultsComeBackAsCompletionsEntriesAndResults) {
    open();
    record("Хата", 100);
    record("хатинка", 200);
    record("дім", 300, std::nullopt);

    // Newest first, and each word as it was typed: хатинка from 200, then Хата from 100. The word
    // дім does not begin with the prefix.
    EXPECT_EQ(completions("ха"), (std::vector<std::string>{"хатинка", "Хата"}));
    EXPECT_EQ(completions("ХА"), (std::vector<std::string>{"хатинка", "Хата"})) << "the prefix is folded";
    EXPECT_TRUE(completions("в").empty());

    const auto all = entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].word, "дім");
    EXPECT_EQ(all[0].dict, std::nullopt);
    EXPECT_EQ(all[1].word, "хатинка");
    EXPECT_EQ(all[2].word, "Хата");
    EXPECT_EQ(all[2].time, 100);
    EXPECT_EQ(all[2].engine, "free");
    EXPECT_EQ(all[2].source, ResultSource::Search);
    // The filter also matches inside a word, here in хатинка, whereas completions go by the
    // beginning.
    EXPECT_EQ(entries("тин").size(), 1u);

    // The rows were copied into the record on the store's thread.
    const auto stored = answer<std::optional<StoredResult>>([&](auto reply) { client_->result(all[2].id, reply); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rows, ROWS);
    EXPECT_EQ(stored->entry, all[2]);
    // An id that does not exist still gets a reply, an empty one; it does not count as a failure.
    EXPECT_FALSE(answer<std::optional<StoredResult>>([&](auto reply) { client_->result(all[0].id + 1000, reply); }));
}

TEST_F(HistoryClientTest, LatestIsTheNewestResultOfTheWordInThatDictionary) {
    open();
    record("хата", 100);
    record("ХАТА", 200);
    record("хата", 300, "uk-en");
    const auto latest = [&](const std::string& word, std::optional<std::string> dict) {
        return answer<std::optional<StoredResult>>([&](auto reply) { client_->latest(word, dict, reply); });
    };
    // Spaces around the word and its case are ignored, so both en-uk records match and the one
    // from 200 wins. The record from 300 belongs to uk-en.
    const auto in_en_uk = latest(" Хата ", "en-uk");
    ASSERT_TRUE(in_en_uk);
    EXPECT_EQ(in_en_uk->entry.time, 200);
    EXPECT_EQ(in_en_uk->rows, ROWS);
    // No dictionary means any dictionary, so the uk-en record is now the newest.
    const auto in_any = latest("хата", std::nullopt);
    ASSERT_TRUE(in_any);
    EXPECT_EQ(in_any->entry.time, 300);
    EXPECT_FALSE(latest("дім", "en-uk"));
    EXPECT_FALSE(latest("хата", "de-uk"));
}

TEST_F(HistoryClientTest, RemoveAndClearAreDoneBeforeTheyAnswer) {
    open();
    record("a", 1);
    record("b", 2);
    record("c", 3);
    const auto all = entries();
    ASSERT_EQ(all.size(), 3u);
    done([&](auto finished) { client_->remove({all[1].id}, finished); });
    const auto left = entries();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].word, "c");
    EXPECT_EQ(left[1].word, "a");
    // An empty list of ids removes nothing; it does not stand for all entries.
    done([&](auto finished) { client_->remove({}, finished); });
    EXPECT_EQ(entries().size(), 2u);
    done([&](auto finished) { client_->clear(finished); });
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(completions("").empty());
}

TEST_F(HistoryClientTest, TheBookTakesWordsInAndOutAndLists) {
    open();
    EXPECT_FALSE(in_book("хата"));
    auto entry = record_of("хата", 10);
    entry.rows = ROWS;
    // The reply is the state after the change: true once the word is in the book, false after it
    // is taken out further down.
    EXPECT_TRUE(answer<bool>([&](auto reply) { client_->set_in_book(entry, true, reply); }));
    EXPECT_TRUE(in_book("ХАТА"));
    // The dictionary is part of what identifies an entry, so the same word under another one is
    // not in the book.
    EXPECT_FALSE(in_book("хата", "uk-en"));
    EXPECT_TRUE(answer<bool>([&](auto reply) { client_->set_in_book(record_of("дім", 20), true, reply); }));

    auto listed = book();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].word, "хата") << "oldest first";
    EXPECT_EQ(listed[0].rows, ROWS);
    EXPECT_EQ(listed[1].word, "дім");

    // This record has another time and no rows, yet it takes the entry out: word and dictionary
    // decide.
    EXPECT_FALSE(answer<bool>([&](auto reply) { client_->set_in_book(record_of("хата", 30), false, reply); }));
    EXPECT_FALSE(in_book("хата"));
    done([&](auto finished) { client_->remove_from_book({listed[1].id}, finished); });
    EXPECT_TRUE(book().empty());
}

TEST_F(HistoryClientTest, TheBookIsExportedInTheFormThatRenderGives) {
    open();
    answer<bool>([&](auto reply) { client_->set_in_book(record_of("хата", 1), true, reply); });
    answer<bool>([&](auto reply) { client_->set_in_book(record_of("дім", 2), true, reply); });
    // The renderer receives the entries of the book, oldest first, and returns the complete text
    // of the file.
    const auto render = [](const std::vector<BookEntry>& entries) {
        std::string out;
        for (const auto& e : entries) out += e.word + ";" + e.dict.value_or("-") + "\n";
        return out;
    };
    const auto out = dir_ / "book.csv";
    EXPECT_EQ(answer<int>([&](auto reply) { client_->export_book(out, render, reply); }), 0);
    EXPECT_EQ(test::read_all(out), "хата;en-uk\nдім;en-uk\n");
    // The reply is 0 on success and otherwise an errno value. The missing folder gives ENOENT and
    // is not created.
    EXPECT_EQ(answer<int>([&](auto reply) { client_->export_book(dir_ / "gone" / "book.csv", render, reply); }), ENOENT)
        << "a file that cannot be written, with the reason";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "gone"));
}

TEST_F(HistoryClientTest, AFailedTaskIsToldOnceAndTheStoreGoesOn) {
    open();
    const auto failing = [](const std::vector<BookEntry>&) -> std::string { throw StoreError("disk I/O error"); };
    int replies = 0;
    // Called directly and not through answer(), which would wait in vain for a reply that a failed
    // task does not give.
    client_->export_book(dir_ / "a", failing, [&](int) { ++replies; });
    client_->export_book(dir_ / "b", failing, [&](int) { ++replies; });
    // Asked last, so its reply also shows that both failing tasks are over before the counts below
    // are read.
    EXPECT_TRUE(book().empty()) << "a later task still answers";
    EXPECT_EQ(replies, 0) << "a failed task gives no reply";
    // Two failures give one text, and the exception's own English message does not appear in it.
    EXPECT_EQ(statuses_, (std::vector<std::string>{"履歴を読み書きできませんでした: 履歴データベースでエラーが起きました"}));
}

TEST_F(HistoryClientTest, ABrokenStoreIsMovedAsideAndSaidSo) {
    // These bytes are no SQLite database, so the store cannot be read.
    test::write_all(path(), std::string(5000, 'x'));
    open();
    record("хата", 1);
    EXPECT_EQ(entries().size(), 1u) << "the new store works";
    ASSERT_EQ(statuses_.size(), 1u);
    std::string moved;
    for (const auto& file : std::filesystem::directory_iterator(dir_.path())) {
        const std::string name = file.path().filename().string();
        // The new name ends in a part that varies, so it is found by its beginning. SQLite's -wal
        // and -shm side files could share that beginning and are passed over.
        if (name.starts_with(".vokra_ja_history.sqlite3.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            moved = name;
        }
    }
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(test::read_all(dir_ / moved), std::string(5000, 'x'));
    EXPECT_EQ(statuses_[0], "履歴データベースが読めなかったため " + moved + " に移し、新しく作りました");
}

TEST_F(HistoryClientTest, AStoreOfANewerVersionIsSaidSoAndLeftAlone) {
    {
        // The block closes this connection before the bytes are read and the client opens the
        // file. The version is one above the newest that the program knows.
        Database newer(path());
        newer.exec(("PRAGMA user_version = " + std::to_string(schema_version() + 1)).c_str());
    }
    const std::string bytes = test::read_all(path());
    open();
    record("хата", 1);
    client_->completions("х", [](std::vector<std::string>) { ADD_FAILURE() << "a reply from a store that is off"; });
    client_.reset();  // runs what was posted, then ends the store's thread
    EXPECT_EQ(queue_->run_all(), 2u) << "the notice and the store's state, nothing else";
    EXPECT_EQ(statuses_, (std::vector<std::string>{"履歴データベースが新しい版で作られているため、今回は履歴を使いません"}));
    // Not a byte has changed, although a record was sent to the store.
    EXPECT_EQ(test::read_all(path()), bytes);
}

TEST_F(HistoryClientTest, AStoreThatCannotBeOpenedIsSaidSo) {
    // A plain file stands where the path needs a folder, so the database cannot be created.
    test::write_all(dir_ / "file", "not a folder");
    client_ = std::make_unique<HistoryClient>(dir_ / "file" / "h.sqlite3", queue_,
                                              [this](const std::string& text) { statuses_.push_back(text); });
    // Ending the client first means that its thread has posted all it had to say before the queue
    // is run.
    client_.reset();
    queue_->run_all();
    ASSERT_EQ(statuses_.size(), 1u);
    EXPECT_TRUE(statuses_[0].starts_with("履歴を使えません: ")) << statuses_[0];
    EXPECT_EQ(statuses_[0].find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
        << "Japanese words only, never SQLite's: " << statuses_[0];
}

// The status line follows the upgrade of an older store, percent by percent, and says when it is
// done; a search made meanwhile waits for it and is recorded.
TEST_F(HistoryClientTest, AnUpgradeIsToldWithItsProgressAndASearchMadeMeanwhileIsKept) {
    // A large store gives the upgrade enough work to report its progress in steps.
    test::first_version_store(path(), test::many_words(20'000));
    open();
    record("хата", 1);
    // This question waits behind the upgrade and the record, so once it is answered the status
    // texts checked below have arrived.
    EXPECT_EQ(entries("хата").size(), 1u);
    // At least three texts are needed, the 0%, the 100% and the final one, for the checks by
    // position to be valid.
    ASSERT_GT(statuses_.size(), 2u);
    EXPECT_EQ(statuses_.front(), "履歴データベースを新しい版に更新しています（0%）…");
    EXPECT_EQ(statuses_[statuses_.size() - 2], "履歴データベースを新しい版に更新しています（100%）…");
    EXPECT_EQ(statuses_.back(), "履歴データベースを新しい版に更新しました");
    // Assigning in open() would build the new client before destroying the old one, so the old one
    // is ended first and two clients never share the store.
    client_.reset();
    const std::size_t said = statuses_.size();
    open();
    EXPECT_EQ(entries("хата").size(), 1u);
    EXPECT_EQ(statuses_.size(), said) << "nothing to say at the next start";
}

}  // namespace
}  // namespace vokra

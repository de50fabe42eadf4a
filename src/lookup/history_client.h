#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/store.h"
#include "history/store_thread.h"
#include "lookup/store_use.h"
#include "reading/word_marks.h"

namespace vokra {

class OwnerQueue;

// The window's side of the store: every call hands its work to the store's thread, and every
// reply comes back on the GUI thread through the queue. Nothing here waits for the database.
class HistoryClient {
public:
    // `status` gets, on the GUI thread, what opening found when it is worth saying, and the
    // first failure of a read or write.
    HistoryClient(const std::filesystem::path& path, std::shared_ptr<OwnerQueue> queue,
                  std::function<void(const std::string&)> status);

    // What the store allows: everything until opening has said otherwise.
    const StoreUse& use() const { return watch_->use; }
    // `changed` runs now and, on the GUI thread, whenever opening has found that the store
    // cannot do everything.
    void watch_use(std::function<void(const StoreUse&)> changed);

    // The rows are copied into the record on the store's thread, not here. `stored` gets the
    // search's id on the owner's thread once it is written.
    void record(SearchRecord record, std::shared_ptr<const std::vector<ResultRow>> rows,
                std::function<void(std::int64_t)> stored = nullptr);
    void completions(std::string prefix, std::function<void(std::vector<std::string>)> reply);
    void entries(std::string filter, std::function<void(std::vector<HistoryEntry>)> reply);
    // Up to `count` words last looked up, newest first, each spelling of a word once.
    void recent_words(int count, std::function<void(std::vector<std::string>)> reply);
    void result(std::int64_t id, std::function<void(std::optional<StoredResult>)> reply);
    void latest(std::string word, std::optional<std::string> dict,
                std::function<void(std::optional<StoredResult>)> reply);
    void remove(std::vector<std::int64_t> ids, std::function<void()> done);
    void clear(std::function<void()> done);

    void in_book(std::string word, std::optional<std::string> dict, std::function<void(bool)> reply);
    // Adds the word (replacing its entry) or takes it out; the reply says whether it is in now.
    void set_in_book(SearchRecord record, bool on, std::function<void(bool)> reply);
    void book(std::function<void(std::vector<BookEntry>)> reply);
    void remove_from_book(std::vector<std::int64_t> ids, std::function<void()> done);
    // Writes the book in the form that `render` gives; the reply gets the errno of the failure,
    // 0 when the file was written.
    void export_book(std::filesystem::path path, std::function<std::string(const std::vector<BookEntry>&)> render,
                     std::function<void(int error)> reply);

    // What the history knows of each word of a planned text, in one query.
    void marks(std::shared_ptr<const ReadingPlan> plan, std::function<void(ReadingMarks)> reply);
    // The sentence with the stress marks that the stored results give its words.
    void stressed(std::string sentence, std::function<void(std::string)> reply);
    // The reading pane's text and position, kept for the next start.
    void save_reading(std::string text, std::int64_t position);
    void save_reading_place(std::int64_t position);
    void reading(std::function<void(std::optional<SavedReading>)> reply);
    // A word of a text for the word book: its spellings, the first that the history holds going
    // in, and the sentence it came from.
    struct BookCandidate {
        std::vector<std::string> spellings;
        std::string example;
    };
    // Each word that the history holds and the book does not goes in with its newest result;
    // the reply gets how many went in.
    void add_looked_up_to_book(std::vector<BookCandidate> words, std::function<void(int added)> reply);

private:
    StoreThread::Reports reports(std::function<void(const std::string&)> status);
    template <typename Result>
    void ask(std::function<Result(HistoryStore&)> query, std::function<void(Result)> reply);
    void run(std::function<void(HistoryStore&)> task, std::function<void()> done);

    struct UseWatch {
        StoreUse use;
        std::vector<std::function<void(const StoreUse&)>> watchers;
    };

    std::shared_ptr<OwnerQueue> queue_;
    // Before the thread, which may report at once.
    std::shared_ptr<UseWatch> watch_ = std::make_shared<UseWatch>();
    StoreThread thread_;
};

}  // namespace vokra

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/store.h"
#include "history/store_thread.h"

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

    // The rows are copied into the record on the store's thread, not here. `stored` gets the
    // search's id on the owner's thread once it is written.
    void record(SearchRecord record, std::shared_ptr<const std::vector<ResultRow>> rows,
                std::function<void(std::int64_t)> stored = nullptr);
    void completions(std::string prefix, std::function<void(std::vector<std::string>)> reply);
    void entries(std::string filter, std::function<void(std::vector<HistoryEntry>)> reply);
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
    // Writes the book in the form that `render` gives; the reply says whether the file was written.
    void export_book(std::filesystem::path path, std::function<std::string(const std::vector<BookEntry>&)> render,
                     std::function<void(bool)> reply);

private:
    template <typename Result>
    void ask(std::function<Result(HistoryStore&)> query, std::function<void(Result)> reply);
    void run(std::function<void(HistoryStore&)> task, std::function<void()> done);

    std::shared_ptr<OwnerQueue> queue_;
    StoreThread thread_;
};

// The status texts of opening and of a failure, for the status line.
std::optional<std::string> open_status(const OpenReport& report);

}  // namespace vokra

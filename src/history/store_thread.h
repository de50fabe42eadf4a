#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "history/store.h"

namespace vokra {

// Owns the store on a thread of its own, so that no read or write of the database runs on the
// caller's thread. Tasks run one at a time, in the order posted. The store is opened first;
// while it is off (newer file, nothing could be opened) tasks are dropped. The integrity check
// runs between tasks once the store is open; a file that fails it is moved aside and a new
// store opened, which `opened` reports a second time.
class StoreThread {
public:
    using Task = std::function<void(HistoryStore&)>;

    struct Reports {
        std::function<void(const OpenReport&)> opened;   // once opening is done, again after a failed check
        std::function<void(const std::string&)> failed;  // a task failed; why, in Japanese (failure_cause)
    };

    // The reports run on the store's thread.
    StoreThread(std::filesystem::path path, Reports reports);
    // Runs the tasks already posted, then ends the thread.
    ~StoreThread();
    StoreThread(const StoreThread&) = delete;
    StoreThread& operator=(const StoreThread&) = delete;

    void post(Task task);

private:
    // Between tasks it checks the file, and gives back the store's page cache once it has been
    // left alone for a while.
    void run(const std::filesystem::path& path);
    // Gives true once the check has passed or decided; false when a task or the end stopped it.
    bool check(const std::filesystem::path& path, std::unique_ptr<HistoryStore>& store);

    Reports reports_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vokra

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
// caller's thread. Tasks run one at a time, in the order posted. The store is opened first (a
// file of an older version upgraded, which may take long: tasks posted meanwhile wait for it);
// while it is off (newer file, nothing could be opened) tasks are dropped. The integrity check
// runs between tasks once the store is open; a file that fails it is moved aside and a new
// store opened, which `opened` reports a second time, and so is a file found gone before a task.
class StoreThread {
public:
    using Task = std::function<void(HistoryStore&)>;

    struct Reports {
        std::function<void(const OpenReport&)> opened;   // once opening is done, again after a failed check
        std::function<void(const std::string&)> failed;  // a task failed; why, in Japanese (failure_cause)
        std::function<void(int percent)> upgrading = nullptr;  // the upgrade's progress, each percent once; may be empty
    };

    // The reports run on the store's thread.
    StoreThread(std::filesystem::path path, Reports reports);
    // Runs the tasks already posted, then ends the thread. An upgrade on the way is stopped and
    // rolled back instead (it starts again at the next opening), and the tasks run on the file as
    // it is: the searches are recorded, what needs the new tables is dropped.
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
    // A new store at the path when the open file has gone from it.
    void replace_if_gone(const std::filesystem::path& path, std::unique_ptr<HistoryStore>& store);
    bool stopping();
    void run_without_upgrade(const std::filesystem::path& path);

    Reports reports_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vokra

#include "history/store_thread.h"

#include <chrono>

#include "history/sqlite.h"

namespace vokra {

namespace {

// The page cache fills up to its bound as the file grows, and would stay full between a user's
// searches: a store left alone this long gives it back, before the program's trim of freed
// memory after five quiet seconds returns it to the system.
constexpr std::chrono::seconds CACHE_REST{2};

}  // namespace

StoreThread::StoreThread(std::filesystem::path path, Reports reports)
    : reports_(std::move(reports)), thread_([this, path = std::move(path)] { run(path); }) {}

StoreThread::~StoreThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreThread::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void StoreThread::run(const std::filesystem::path& path) {
    OpenReport report;
    std::unique_ptr<HistoryStore> store =
        HistoryStore::open(path, report, {reports_.upgrading, [this] { return stopping(); }});
    if (report.state == OpenReport::State::Stopped) return run_without_upgrade(path);
    reports_.opened(report);
    // The integrity check reads the whole file, so it waits for a moment without tasks and gives
    // way to the next one; it is left out when the thread ends first.
    bool checked = !store;
    bool cache_used = false;  // since it was last given back
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            if (tasks_.empty() && (checked || stopping_)) {
                const auto wanted = [this] { return stopping_ || !tasks_.empty(); };
                if (cache_used && store && !wake_.wait_for(lock, CACHE_REST, wanted)) {
                    lock.unlock();
                    store->release_cache();
                    cache_used = false;
                    continue;
                }
                wake_.wait(lock, wanted);
                if (tasks_.empty()) return;
            }
            if (!tasks_.empty()) {
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
        }
        if (!task) {
            checked = check(path, store);
            cache_used = true;
            continue;
        }
        if (!store) continue;
        cache_used = true;
        // A failed statement costs that task only; the next one may well succeed.
        try {
            replace_if_gone(path, store);
            if (!store) continue;
            task(*store);
        } catch (const StoreError& failure) {
            reports_.failed(failure_cause(failure.failure()));
        }
    }
}

void StoreThread::run_without_upgrade(const std::filesystem::path& path) {
    const std::unique_ptr<HistoryStore> store = HistoryStore::open_without_upgrade(path);
    if (!store) return;
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    for (Task& task : tasks) {
        // What needs the new tables fails, unsaid: nobody is left to be told.
        try {
            task(*store);
        } catch (const StoreError&) {
        }
    }
}

bool StoreThread::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void StoreThread::replace_if_gone(const std::filesystem::path& path, std::unique_ptr<HistoryStore>& store) {
    if (!store->file_gone()) return;
    // Closed first: the old connection's log goes with the old file.
    store.reset();
    OpenReport report;
    store = HistoryStore::open(path, report);
    if (report.state == OpenReport::State::Ready) report.state = OpenReport::State::Vanished;
    reports_.opened(report);
}

bool StoreThread::check(const std::filesystem::path& path, std::unique_ptr<HistoryStore>& store) {
    const std::function<bool()> stop = [this] {
        std::lock_guard lock(mutex_);
        return stopping_ || !tasks_.empty();
    };
    try {
        return store->check_integrity(stop) == HistoryStore::Check::Passed;
    } catch (const StoreError& failure) {
        if (failure.failure() != StoreFailure::Broken) {
            reports_.failed(failure_cause(failure.failure()));
            return true;
        }
        // A file that fails the check is set aside like one that fails to open.
        OpenReport report;
        report.problem = failure.what();
        store.reset();
        store = HistoryStore::recreate(path, report);
        reports_.opened(report);
        return true;
    }
}

}  // namespace vokra

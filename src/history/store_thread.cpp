#include "history/store_thread.h"

#include "history/sqlite.h"

namespace vokra {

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
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(path, report);
    reports_.opened(report);
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        if (!store) continue;
        // A failed statement costs that task only; the next one may well succeed.
        try {
            task(*store);
        } catch (const StoreError& failure) {
            reports_.failed(failure_cause(failure.failure()));
        }
    }
}

}  // namespace vokra

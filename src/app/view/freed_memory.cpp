#include "app/view/freed_memory.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vokra {

namespace {

constexpr std::chrono::milliseconds QUIET_WAIT{1000};

class Trimmer {
public:
    Trimmer() : thread_([this] { run(); }) {}
    ~Trimmer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void ask() {
        {
            std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || wanted_; });
            // The trim holds each arena's lock in turn, the GUI thread's too: it waits until the
            // window is likely done laying out the result that replaced the freed one.
            if (wake_.wait_for(lock, QUIET_WAIT, [this] { return stopping_; })) return;
            wanted_ = false;
            lock.unlock();
            ::malloc_trim(0);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

void give_back_freed_memory() {
    static Trimmer trimmer;
    trimmer.ask();
}

}  // namespace vokra

#include "app/view/freed_memory.h"

#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vokra {

namespace {

using Clock = std::chrono::steady_clock;

// Calls close together are served by one trim, once the user has rested a while: searches in
// quick succession find the memory of those before them still in place, which a trim would
// have the next one fault in again (a tenth of the parse of a long page).
constexpr std::chrono::milliseconds QUIET_WAIT{5000};

// The trim holds each arena's lock in turn, the GUI thread's too, for up to tens of
// milliseconds: it waits until that thread has been waiting for events this long, as it does
// between a user's actions, and never runs while it works through a search or a layout.
constexpr std::chrono::milliseconds IDLE_WAIT{100};
constexpr std::chrono::milliseconds IDLE_CHECK_EVERY{50};

// Whether the thread whose event loop it follows is waiting for events, and since when.
class IdleWatch {
public:
    explicit IdleWatch(QAbstractEventDispatcher* dispatcher)
        : blocking_(QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                     [this] {
                                         since_.store(Clock::now().time_since_epoch().count());
                                         waiting_.store(true);
                                     },
                                     Qt::DirectConnection)),
          awake_(QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher,
                                  [this] { waiting_.store(false); }, Qt::DirectConnection)) {}
    ~IdleWatch() {
        QObject::disconnect(blocking_);
        QObject::disconnect(awake_);
    }
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    bool idle_for(std::chrono::milliseconds wait) const {
        return waiting_.load() && Clock::now() - Clock::time_point(Clock::duration(since_.load())) >= wait;
    }

private:
    QMetaObject::Connection blocking_;
    QMetaObject::Connection awake_;
    std::atomic<bool> waiting_{false};
    std::atomic<Clock::rep> since_{0};
};

class Trimmer {
public:
    explicit Trimmer(QAbstractEventDispatcher* dispatcher) : idle_(dispatcher), thread_([this] { run(); }) {}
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
            // Each call meanwhile starts the quiet wait anew.
            while (wanted_ && !stopping_) {
                wanted_ = false;
                wake_.wait_for(lock, QUIET_WAIT, [this] { return stopping_ || wanted_; });
            }
            while (!stopping_ && !idle_.idle_for(IDLE_WAIT)) {
                wake_.wait_for(lock, IDLE_CHECK_EVERY, [this] { return stopping_; });
            }
            if (stopping_) return;
            lock.unlock();
            ::malloc_trim(0);
            lock.lock();
        }
    }

    IdleWatch idle_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

void give_back_freed_memory() {
    static Trimmer trimmer(QThread::currentThread()->eventDispatcher());
    trimmer.ask();
}

}  // namespace vokra

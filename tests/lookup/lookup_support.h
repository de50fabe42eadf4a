#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "core/types.h"
#include "lookup/owner_queue.h"
#include "support/temp_folder.h"

namespace vokra::test {

// The owner's thread as a test plays it: closures posted from any thread are kept, in order,
// until the test runs them on its own thread.
class RecordingQueue : public OwnerQueue {
public:
    void post(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ++posted_;
        }
        changed_.notify_all();
    }

    // Every closure posted so far, including those already run.
    std::size_t posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }

    // Waits until `count` closures have been posted in all; false on time-out.
    bool wait_for(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return posted_ >= count; });
    }

    // Runs the waiting closures in the order posted; gives how many ran.
    std::size_t run_all() {
        std::size_t ran = 0;
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty()) return ran;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
            ++ran;
        }
    }

    // Runs closures as they come until `done` holds; false on time-out.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            run_all();
            if (done()) return true;
            std::unique_lock lock(mutex_);
            if (!changed_.wait_until(lock, end, [&] { return !tasks_.empty(); })) return done();
        }
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::size_t posted_ = 0;
};

// Local time in a given zone for as long as it lives, so that local timestamps can be checked.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace vokra::test

namespace vokra {

// Rows as the failure messages of the tests show them: kind, then each piece with "j" for a
// Japanese one.
inline void PrintTo(const ResultRow& row, std::ostream* out) {
    *out << row.kind << ":";
    for (const auto& piece : row.pieces) *out << " [" << (piece.is_ja ? "j " : "") << piece.text << "]";
}

}  // namespace vokra

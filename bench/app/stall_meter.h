#pragma once

// The GUI thread's stall meter: a 1 ms timer on the thread's event loop, whose longest gap
// between two firings is the longest time the loop was held.
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace vokra {

using Clock = std::chrono::steady_clock;

inline double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time the calling thread has used, which a busy machine's scheduling does not
// stretch as it stretches a stall.
inline double thread_cpu_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest processor time that the calling thread used between two of its calls of note(),
// counted from the meter's making: called at each firing of the stall meter's timer, the
// longest step of the thread's event loop.
class StepMeter {
public:
    void note() {
        const double used = thread_cpu_ms();
        longest_ = std::max(longest_, used - before_);
        before_ = used;
    }
    double longest() const { return longest_; }

private:
    double before_ = thread_cpu_ms();
    double longest_ = 0;
};

// Calls `begin`, then runs the GUI thread's event loop, with `tick` called at every firing of a
// 1 ms timer, until `tick` returns true; gives the longest gap between two firings, counted from
// before `begin`.
inline double longest_stall(const std::function<void()>& begin, const std::function<bool(Clock::time_point now)>& tick) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    double longest = 0;
    Clock::time_point last = Clock::now();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, ms_between(last, now));
        last = now;
        if (tick(now)) loop.quit();
    });
    ticker.start(1);
    begin();
    loop.exec();
    return longest;
}

}  // namespace vokra

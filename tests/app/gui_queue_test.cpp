/*
 * Checks a queue that hands closures from other threads to the thread of a target QObject. Posted
 * closures wait for that thread's event loop, which the cases turn by hand with processEvents, so
 * each case decides when they may run. Once the queue is closed, closures still waiting are
 * dropped like those posted later. Work given to while_open needs no event loop, and close blocks
 * until such work has ended.
 */
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/run/gui_queue.h"

namespace vokra {
namespace {

TEST(GuiQueue, RunsClosuresFromOtherThreadsOnTheTargetsThreadInOrder) {
    QObject target;
    GuiQueue queue(&target);
    std::vector<int> seen;
    // This flag and the vector need no lock: the closures run in processEvents below, after the
    // posting thread has been joined.
    bool on_gui_thread = true;
    std::thread([&] {
        for (int i = 0; i < 50; ++i) {
            queue.post([&, i] {
                seen.push_back(i);
                on_gui_thread = on_gui_thread && QThread::currentThread() == target.thread();
            });
        }
    }).join();
    EXPECT_TRUE(seen.empty());  // nothing runs until the event loop does
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(on_gui_thread);
}

TEST(GuiQueue, DropsClosuresPostedAfterClose) {
    QObject target;
    GuiQueue queue(&target);
    queue.close();
    bool ran = false;
    std::thread([&] { queue.post([&] { ran = true; }); }).join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(GuiQueue, DropsClosuresStillWaitingWhenTheTargetGoes) {
    auto target = std::make_unique<QObject>();
    GuiQueue queue(target.get());
    bool ran = false;
    queue.post([&] { ran = true; });
    // The closure is already waiting here. The queue is closed before its target is destroyed, and
    // the turn of the event loop after that must find nothing to run.
    queue.close();
    target.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// Work that needs the application (a document for the view) runs only while the window is there,
// and the window waits for it before it goes.
TEST(GuiQueue, WorkWhileOpenHoldsTheCloseBack) {
    QObject target;
    GuiQueue queue(&target);
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    QThread* given = nullptr;
    std::thread worker([&] {
        queue.while_open([&](QThread* thread) {
            given = thread;
            started = true;
            // Long enough that close is called while the work is still going on; a close that did
            // not wait would find finished still false.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            finished = true;
        });
    });
    while (!started) std::this_thread::yield();
    queue.close();
    EXPECT_TRUE(finished);
    worker.join();
    EXPECT_EQ(given, target.thread());
    // After the close the work is refused, and the false result tells the caller so.
    EXPECT_FALSE(queue.while_open([](QThread*) { ADD_FAILURE() << "ran after the close"; }));
}

}  // namespace
}  // namespace vokra

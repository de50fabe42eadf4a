#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "app/gui_queue.h"

namespace vokra {
namespace {

TEST(GuiQueue, RunsClosuresFromOtherThreadsOnTheTargetsThreadInOrder) {
    QObject target;
    GuiQueue queue(&target);
    std::vector<int> seen;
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
    queue.close();
    target.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vokra

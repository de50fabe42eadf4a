#pragma once

#include <functional>
#include <shared_mutex>

#include "lookup/owner_queue.h"

class QObject;
class QThread;

namespace vokra {

// Hands closures from any thread to the thread of a target object (the window), where they run
// in the order posted. Closures posted after the target has closed the queue, or still waiting
// when the target is destroyed, are dropped.
class GuiQueue : public OwnerQueue {
public:
    explicit GuiQueue(QObject* target) : target_(target) {}

    void post(std::function<void()> task) override;

    // Runs `task` on the calling thread, given the target's thread, unless the queue is closed;
    // the target cannot close it, and so cannot go, while the task runs. Gives whether it ran.
    bool while_open(const std::function<void(QThread* target_thread)>& task);

    // Called by the target, on its own thread, before it goes.
    void close();

private:
    // Shared by those who post or work while open, so that they never wait for each other;
    // the close waits for them all.
    std::shared_mutex mutex_;
    QObject* target_;
};

}  // namespace vokra

#pragma once

#include <functional>
#include <mutex>

class QObject;

namespace vokra {

// Hands closures from any thread to the thread of a target object (the window), where they run
// in the order posted. Closures posted after the target has closed the queue, or still waiting
// when the target is destroyed, are dropped.
class GuiQueue {
public:
    explicit GuiQueue(QObject* target) : target_(target) {}

    void post(std::function<void()> task);

    // Called by the target, on its own thread, before it goes.
    void close();

private:
    std::mutex mutex_;
    QObject* target_;
};

}  // namespace vokra

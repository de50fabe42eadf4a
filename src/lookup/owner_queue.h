#pragma once

#include <functional>

namespace vokra {

// Hands closures from any thread to the thread that owns the caller's results (the window's),
// where they run in the order posted. A closure posted after the owner has gone is dropped.
class OwnerQueue {
public:
    virtual ~OwnerQueue() = default;
    virtual void post(std::function<void()> task) = 0;
};

}  // namespace vokra

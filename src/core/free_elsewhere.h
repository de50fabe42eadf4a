#pragma once

#include <thread>
#include <utility>

namespace vokra {

// Frees what `held` holds on a thread of its own, so that the caller (the GUI thread) does not
// wait for it: the rows of a long result are hundreds of thousands of strings, and a taken-apart
// document still holds buffers as large as the whole result was.
template <typename Held>
void free_elsewhere(Held held) {
    std::thread([held = std::move(held)]() mutable { Held gone = std::move(held); }).detach();
}

}  // namespace vokra

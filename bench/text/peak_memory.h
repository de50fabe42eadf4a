#pragma once

#include <functional>

namespace vokra {

// The most resident memory that `work` adds to the process at any moment, in bytes, read from
// the kernel's high-water mark after resetting it. Zero where the kernel cannot reset it.
double peak_memory_of(const std::function<void()>& work);

}  // namespace vokra

#pragma once

#include <cstddef>
#include <vector>

namespace vokra {

// gumbo's memory for one parse: blocks cut from large chunks and never freed one by one, so the
// whole tree goes at once, without gumbo's own recursive clean-up (which overflows the stack on
// a page nested a few hundred thousand levels deep) and without a malloc call per node.
class GumboMemory {
public:
    GumboMemory() = default;
    ~GumboMemory();
    GumboMemory(const GumboMemory&) = delete;
    GumboMemory& operator=(const GumboMemory&) = delete;

    void* allocate(std::size_t size);

    // gumbo's allocator and deallocator; `self` is the GumboMemory.
    static void* gumbo_allocate(void* self, std::size_t size);
    static void gumbo_release(void* self, void* block);

private:
    std::vector<void*> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace vokra

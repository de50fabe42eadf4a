#pragma once

#include <cstddef>

namespace vokra {

// The HTML parser's memory. Every block it allocates is linked into a list, so that the whole
// tree is freed at once, without the parser's own recursive clean-up, which overflows the stack
// on a page nested a few hundred thousand levels deep.
class ParserMemory {
public:
    ParserMemory() = default;
    ~ParserMemory();
    ParserMemory(const ParserMemory&) = delete;
    ParserMemory& operator=(const ParserMemory&) = delete;

    // The parser's allocator and deallocator; `self` is the ParserMemory.
    static void* allocate(void* self, std::size_t size);
    static void release(void* self, void* block);

private:
    struct alignas(alignof(std::max_align_t)) Header {
        Header* prev;
        Header* next;
    };

    Header* head_ = nullptr;
};

}  // namespace vokra

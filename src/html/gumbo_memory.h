#pragma once

#include <array>
#include <csetjmp>
#include <cstddef>
#include <vector>

namespace vokra {

// gumbo's memory for one parse. Small blocks are cut from large chunks and, once freed, kept on a
// list per size for the next block of that size; large blocks come from malloc. Everything goes
// at once with the parse: no malloc call per node, and none of gumbo's own recursive clean-up,
// which overflows the stack on a page nested a few hundred thousand levels deep.
class GumboMemory {
public:
    GumboMemory() = default;
    ~GumboMemory();
    GumboMemory(const GumboMemory&) = delete;
    GumboMemory& operator=(const GumboMemory&) = delete;

    void* allocate(std::size_t size);
    void release(void* block);

    // Bytes taken from malloc and not yet given back: what the parse holds, freed blocks included.
    std::size_t reserved() const { return reserved_; }

    // While `escape` is set, an allocation that would take the reserve past `budget` bytes jumps
    // to it instead (gumbo cannot fail an allocation, and no exception may pass through C).
    void escape_beyond(std::size_t budget, std::jmp_buf* escape);

    // gumbo's allocator and deallocator; `self` is the GumboMemory.
    static void* gumbo_allocate(void* self, std::size_t size);
    static void gumbo_release(void* self, void* block);

private:
    // Blocks are multiples of the granule (enough for gumbo's pointers and sizes), each after a
    // granule that holds its size.
    static constexpr std::size_t GRANULE = alignof(std::size_t);
    static constexpr std::size_t LARGEST_SMALL = 4096;

    struct FreeBlock {
        FreeBlock* next;
    };
    // A large block's links come before its size.
    struct LargeBlock {
        LargeBlock* prev;
        LargeBlock* next;
    };

    void* cut(std::size_t size);
    void* allocate_large(std::size_t size);
    void release_large(std::size_t* header);
    void* take(std::size_t size);

    std::array<FreeBlock*, LARGEST_SMALL / GRANULE> free_{};  // by size / granule - 1
    std::vector<void*> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    LargeBlock* large_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t budget_ = 0;
    std::jmp_buf* escape_ = nullptr;
};

}  // namespace vokra

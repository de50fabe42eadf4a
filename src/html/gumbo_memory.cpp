#include "html/gumbo_memory.h"

#include <algorithm>
#include <cstdlib>

namespace vokra {

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kChunk = std::size_t{1} << 20;

}  // namespace

GumboMemory::~GumboMemory() {
    for (void* chunk : chunks_) std::free(chunk);
}

void* GumboMemory::allocate(std::size_t size) {
    size = (std::max<std::size_t>(size, 1) + kAlignment - 1) & ~(kAlignment - 1);
    if (size > left_) {
        // A block larger than a quarter chunk gets a chunk of its own, so that the rest of the
        // current chunk is not wasted.
        const bool own = size > kChunk / 4;
        void* chunk = std::malloc(own ? size : kChunk);
        if (!chunk) std::abort();  // the parser cannot go on without its memory, nor unwind through C
        chunks_.push_back(chunk);
        if (own) return chunk;
        next_ = static_cast<char*>(chunk);
        left_ = kChunk;
    }
    void* block = next_;
    next_ += size;
    left_ -= size;
    return block;
}

void* GumboMemory::gumbo_allocate(void* self, std::size_t size) { return static_cast<GumboMemory*>(self)->allocate(size); }

// Freed with the whole parse: gumbo's temporary blocks are small next to its tree.
void GumboMemory::gumbo_release(void*, void*) {}

}  // namespace vokra

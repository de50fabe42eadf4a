/*
 * Rounds each request up and writes its size just before the block, so that a release can tell
 * from the pointer alone where the block goes. Small requests reuse a block from their size's list
 * or are cut from the current chunk; large ones get a malloc block of their own on a doubly linked
 * list. Both draw on take, which counts the bytes.
 */
#include "html/gumbo_memory.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace vokra {

namespace {

constexpr std::size_t CHUNK = std::size_t{1} << 20;

}  // namespace

void GumboMemory::escape_beyond(std::size_t budget, std::jmp_buf* escape) {
    budget_ = budget;
    escape_ = escape;
}

void* GumboMemory::take(std::size_t size) {
    // Nothing has changed yet at the jump, so the lists and counts still hold for the destructor.
    // Clearing escape_ makes it jump once; later allocations may pass the budget.
    if (escape_ && reserved_ + size > budget_) std::longjmp(*std::exchange(escape_, nullptr), 1);
    void* block = std::malloc(size);
    if (!block) std::abort();  // the parser cannot go on without its memory, nor unwind through C
    reserved_ += size;
    return block;
}

GumboMemory::~GumboMemory() {
    for (void* chunk : chunks_) std::free(chunk);
    while (large_) std::free(std::exchange(large_, large_->next));
}

void* GumboMemory::allocate(std::size_t size) {
    // Zero counts as 1. With a granule of 8, a request for 20 becomes 24 and uses list 24 / 8 - 1
    // = 2.
    size = (std::max<std::size_t>(size, 1) + GRANULE - 1) / GRANULE * GRANULE;
    if (size > LARGEST_SMALL) return allocate_large(size);
    FreeBlock*& reusable = free_[size / GRANULE - 1];
    if (reusable) return std::exchange(reusable, reusable->next);
    return cut(size);
}

void GumboMemory::release(void* block) {
    if (!block) return;
    std::size_t* header = static_cast<std::size_t*>(block) - 1;
    if (*header > LARGEST_SMALL) return release_large(header);
    FreeBlock*& reusable = free_[*header / GRANULE - 1];
    // The link overwrites the block's start but not its header, so the size still stands at reuse.
    reusable = new (block) FreeBlock{reusable};
}

void* GumboMemory::cut(std::size_t size) {
    const std::size_t needed = sizeof(std::size_t) + size;
    if (needed > left_) {
        // The old chunk's tail goes unused until the destructor frees it.
        next_ = static_cast<char*>(take(CHUNK));
        left_ = CHUNK;
        chunks_.push_back(next_);
    }
    auto* header = reinterpret_cast<std::size_t*>(next_);
    *header = size;
    next_ += needed;
    left_ -= needed;
    return header + 1;
}

void* GumboMemory::allocate_large(std::size_t size) {
    char* raw = static_cast<char*>(take(sizeof(LargeBlock) + sizeof(std::size_t) + size));
    auto* links = new (raw) LargeBlock{nullptr, large_};
    if (large_) large_->prev = links;
    large_ = links;
    auto* header = reinterpret_cast<std::size_t*>(raw + sizeof(LargeBlock));
    *header = size;
    return header + 1;
}

void GumboMemory::release_large(std::size_t* header) {
    auto* links = reinterpret_cast<LargeBlock*>(reinterpret_cast<char*>(header) - sizeof(LargeBlock));
    (links->prev ? links->prev->next : large_) = links->next;
    if (links->next) links->next->prev = links->prev;
    reserved_ -= sizeof(LargeBlock) + sizeof(std::size_t) + *header;
    std::free(links);
}

void* GumboMemory::gumbo_allocate(void* self, std::size_t size) { return static_cast<GumboMemory*>(self)->allocate(size); }

void GumboMemory::gumbo_release(void* self, void* block) { static_cast<GumboMemory*>(self)->release(block); }

}  // namespace vokra

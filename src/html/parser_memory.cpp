/*
 * Puts a header with list links before each malloc block, so that a release can unlink the block
 * from its pointer alone and the destructor can free those never released.
 */
#include "html/parser_memory.h"

#include <cstdlib>

namespace vokra {

ParserMemory::~ParserMemory() {
    for (Header* h = head_; h;) {
        // Read before the free, after which the header is gone.
        Header* next = h->next;
        std::free(h);
        h = next;
    }
}

void* ParserMemory::allocate(void* self, std::size_t size) {
    auto* memory = static_cast<ParserMemory*>(self);
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) std::abort();  // the parser cannot go on without its memory, nor unwind through C
    h->prev = nullptr;
    h->next = memory->head_;
    if (memory->head_) memory->head_->prev = h;
    memory->head_ = h;
    return h + 1;
}

void ParserMemory::release(void* self, void* block) {
    if (!block) return;
    auto* memory = static_cast<ParserMemory*>(self);
    Header* h = static_cast<Header*>(block) - 1;
    (h->prev ? h->prev->next : memory->head_) = h->next;
    if (h->next) h->next->prev = h->prev;
    std::free(h);
}

}  // namespace vokra

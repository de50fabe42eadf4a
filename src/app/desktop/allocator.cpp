#include "app/desktop/allocator.h"

#include <malloc.h>

namespace vokra {

void fix_allocator_thresholds() {
    // Left to itself, the allocator raises both thresholds after the first large block is freed,
    // up to 32 and 64 MB: each search worker's arena then keeps up to 64 MB free at its top,
    // which malloc_trim does not give back (it trims the main arena's top alone). A threshold
    // that is set stays where it is, and the trim threshold at its default of 128 KB.
    constexpr int LARGE_BLOCK_BYTES = 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
}

}  // namespace vokra

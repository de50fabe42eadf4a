#pragma once

namespace vokra {

// Sets the allocator's thresholds for the whole process, before its threads start: blocks of a
// megabyte and more (pages, documents' buffers, row lists) get mappings of their own, which go
// back to the system when freed, and freed memory at the top of each thread's arena goes back
// at once.
void fix_allocator_thresholds();

}  // namespace vokra

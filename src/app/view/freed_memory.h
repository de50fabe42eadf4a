#pragma once

namespace vokra {

// Asks the allocator, on a thread of its own, to hand the system back the free memory it keeps.
// A result's document is built on the search worker and freed on the GUI thread, and the
// allocator keeps the worker's freed pages for that thread: without this, every search of a long
// page leaves megabytes resident. Cheap to call: the trim follows once the calling thread (the
// GUI thread) has waited for events for a while, five seconds after the last call at the
// earliest, once for all the calls made meanwhile.
void give_back_freed_memory();

// Sets the allocator's thresholds for the whole process, before its threads start: blocks of a
// megabyte and more (pages, documents' buffers, row lists) get mappings of their own, which go
// back to the system when freed, and freed memory at the top of each thread's arena goes back
// at once.
void fix_allocator_thresholds();

}  // namespace vokra

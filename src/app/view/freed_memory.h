#pragma once

namespace vokra {

// Asks the allocator, on a thread of its own, to hand the system back the free memory it keeps.
// A result's document is built on the search worker and freed on the GUI thread, and the
// allocator keeps the worker's freed pages for that thread: without this, every search of a long
// page leaves megabytes resident. Cheap to call: the trim follows once the calling thread (the
// GUI thread) has waited for events for a while, five seconds after the last call at the
// earliest, once for all the calls made meanwhile.
void give_back_freed_memory();

}  // namespace vokra

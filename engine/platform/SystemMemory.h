#pragma once

#include <cstddef>

namespace engine {

// Freed heap bytes the C library's allocator may keep for reuse before a purge hands them
// back to the system.
constexpr size_t kKeptFreeHeapBytes = 64u << 20;

// Hands the allocator's free heap pages back to the system once it keeps more than
// kKeptFreeHeapBytes of them, so that memory released in bulk (the textures and decoded
// pictures of a screen left behind) cannot pile up in the resident set. Below that the pages
// stay: a page handed back costs a fault when it is used again, and the screens after a change
// reuse most of them (handing back every free page at each screen change cost the following
// frames 3–5 ms on a software renderer). Does nothing where the allocator returns pages by
// itself. Costs a walk over the heap: call it after a purge, not per frame.
void releaseFreeMemoryToSystem();

}  // namespace engine

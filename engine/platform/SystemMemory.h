#pragma once

namespace engine {

// Hands the C library's free heap pages back to the system, so that memory released in bulk
// (the textures and decoded pictures of a screen left behind) leaves the process's resident
// set instead of waiting in the allocator for a later use. Does nothing where the allocator
// returns pages by itself. Costs a walk over the heap: call it after a purge, not per frame.
void releaseFreeMemoryToSystem();

}  // namespace engine

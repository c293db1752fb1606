#include "engine/platform/SystemMemory.h"

// <cstdlib> brings in the C library's feature macros: without a libc header first,
// __GLIBC__ is not yet defined and the test below would drop the call on every target.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void releaseFreeMemoryToSystem() {
#if defined(__GLIBC__)
    if (mallinfo2().fordblks > kKeptFreeHeapBytes) {
        malloc_trim(0);
    }
#endif
}

}  // namespace engine

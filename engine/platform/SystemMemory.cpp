#include "engine/platform/SystemMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void releaseFreeMemoryToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine

#include "engine/platform/SystemMemory.h"
#include "tests/engine/platform/UnderAsan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Heap holes of `mb` megabytes that freeing cannot give back by itself: 64 KB blocks, each
// written to and kept apart from the next by a block that stays allocated. The guards are too
// large for the allocator's per-thread caches of small blocks, which earlier tests leave
// filled: a guard from there would not sit between its holes, and the holes would merge into
// the heap's top and go back on their own when freed.
class HeapHoles {
public:
    explicit HeapHoles(size_t mb) {
        for (size_t i = 0; i < mb * 16; ++i) {
            void* hole = std::malloc(kHole);
            std::memset(hole, 0x5A, kHole);
            holes_.push_back(hole);
            void* guard = std::malloc(kGuard);
            std::memset(guard, 0xA5, kGuard);
            guards_.push_back(guard);
        }
    }
    ~HeapHoles() {
        for (void* guard : guards_) {
            std::free(guard);
        }
    }
    void freeHoles() {
        for (void* hole : holes_) {
            std::free(hole);
        }
        holes_.clear();
    }

private:
    static constexpr size_t kHole = 64 * 1024;
    static constexpr size_t kGuard = 8 * 1024;
    std::vector<void*> holes_;
    std::vector<void*> guards_;
};

TEST(SystemMemoryTest, FreeHeapBeyondWhatIsKeptLeavesTheResidentSet) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library returns free pages by itself here";
#else
    if (kUnderAsan) {
        GTEST_SKIP() << "a sanitizer's allocator replaces the C library's";
    }
    const size_t keptMb = engine::kKeptFreeHeapBytes >> 20;
    HeapHoles holes(keptMb + 32);
    holes.freeHoles();
    const double before = residentMb();
    engine::releaseFreeMemoryToSystem();
    const double released = before - residentMb();
    EXPECT_GT(released, static_cast<double>(keptMb)) << "only " << released << " MB went back";
#endif
}

TEST(SystemMemoryTest, ALittleFreeHeapStaysForTheNextScreen) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library returns free pages by itself here";
#else
    if (kUnderAsan) {
        GTEST_SKIP() << "a sanitizer's allocator replaces the C library's";
    }
    const size_t alreadyFree = mallinfo2().fordblks;
    if (alreadyFree + (16u << 20) > engine::kKeptFreeHeapBytes) {
        GTEST_SKIP() << "earlier tests left " << (alreadyFree >> 20) << " MB of free heap";
    }
    HeapHoles holes(8);
    holes.freeHoles();
    const double before = residentMb();
    engine::releaseFreeMemoryToSystem();
    EXPECT_LT(before - residentMb(), 2.0);
#endif
}

}  // namespace

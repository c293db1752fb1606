#include "NeverRateProbe.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<int> gCalls{0};
std::mutex gMutex;
std::thread::id gLastThread;
}  // namespace

// Observed here: doNeverRateGL must reach it, on the GL thread.
void qv_setNeverRate() {
    std::lock_guard<std::mutex> lock(gMutex);
    gLastThread = std::this_thread::get_id();
    ++gCalls;
}

namespace never_rate_probe {
int calls() {
    return gCalls.load();
}
std::thread::id lastThread() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLastThread;
}
void reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCalls = 0;
    gLastThread = std::thread::id();
}
}  // namespace never_rate_probe

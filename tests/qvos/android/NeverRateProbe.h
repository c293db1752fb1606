#pragma once
// Test helper: the rating module's entry point qv_setNeverRate, defined by the test executable
// so that the tests see each call and the thread it ran on.

#include <thread>

namespace never_rate_probe {
int calls();
std::thread::id lastThread();
void reset();
}  // namespace never_rate_probe

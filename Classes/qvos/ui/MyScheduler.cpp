/*
 * Swaps over-long frame times before the engine scheduler runs; exactly kLongestFrame still
 * passes.
 */
#include "qvos/ui/MyScheduler.h"

void MyScheduler::update(float dt) {
    engine::Scheduler::update(dt > kLongestFrame ? kStandInFrame : dt);
}

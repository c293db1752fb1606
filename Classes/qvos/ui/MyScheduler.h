#pragma once

#include "engine/scheduler/Scheduler.h"

// The scheduler the framework installs in the director: the engine's own, except that a frame
// longer than 0.2 s counts as one ordinary frame of 1/60 s. A stall (coming back from the
// background, a slow load) thus moves every timer and action on by one frame instead of
// jumping them ahead.
class MyScheduler : public engine::Scheduler {
public:
    static constexpr float kLongestFrame = 0.2f;
    static constexpr float kStandInFrame = 1.f / 60.f;

    void update(float dt) override;
};

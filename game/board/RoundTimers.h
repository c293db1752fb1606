#pragma once

#include <functional>
#include <vector>

// The delayed steps of one round (countdown, label count-up, clock stop, goal bonus, round
// end), counted in frame time the way the engine's one-shot timers and delay actions count it:
// a step runs in the first frame at which its time has passed. Frame time only passes while
// the round is updated, so a paused round keeps its steps where they were.
class RoundTimers {
public:
    using Step = std::function<void()>;

    // Runs `step` `seconds` of frame time from now. Safe to call from inside a step; such a
    // step starts counting in the next frame.
    void after(float seconds, Step step);
    // One frame of dt seconds: every step that is due runs, in the order they were asked for.
    void update(float dt);
    int pending() const { return static_cast<int>(waiting_.size()); }

private:
    struct Waiting {
        double delay;
        double elapsed;
        Step step;
    };
    std::vector<Waiting> waiting_;
};

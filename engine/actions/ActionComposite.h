#pragma once

#include "engine/actions/Action.h"

namespace engine {

// The base of the actions that run other actions: Sequence and Spawn (two parts), Repeat and
// RepeatForever (one wrapped action). It keeps their common guard: a call into a part may stop
// or restart the whole action (a CallFunc that removes its own target, say), so every start and
// stop opens a new run, and a step takes the run's number first and leaves at once, touching
// nothing more, when after a call into a part that run is no longer the current one.
class CompositeAction : public ActionInterval {
protected:
    // Opens a new run; every startWithTarget and stop of a composite calls it.
    void openRun() { ++runs_; }
    unsigned int currentRun() const { return runs_; }
    // The run `run` was ended by a stop or a restart meanwhile.
    bool runEnded(unsigned int run) const { return run != runs_; }

    // Stops `part` when it is running and marks it stopped first, so that a stop which reaches
    // back into this action finds it stopped already.
    static void stopPart(FiniteTimeAction* part, bool& running) {
        if (running) {
            running = false;
            part->stop();
        }
    }

    // update(t) for parts that only run forwards: steps on to progress t; an earlier t changes
    // nothing.
    void stepForwardTo(float t) {
        const double target = static_cast<double>(t) * duration_;
        if (target > elapsed_) {
            step(static_cast<float>(target - elapsed_));
        }
    }

private:
    unsigned int runs_ = 0;
};

}  // namespace engine

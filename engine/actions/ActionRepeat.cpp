/*
 * Plays a wrapped action again and again, either a set number of times or without end. Both types
 * retain the wrapped action, start it with themselves, and drive it from a loop in step that stops
 * a finished pass and starts the next one on the same target, feeding it the time the last pass
 * left over. Each start and stop opens a new run, which lets a step already under way notice that
 * a call into the wrapped action ended its run.
 */
#include "engine/actions/ActionRepeat.h"

#include <limits>

#include "engine/actions/ActionTiming.h"

namespace engine {

// [SECTION] Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat();
    return autoreleaseIfInitialised(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        return false;
    }
    action->retain();
    inner_ = action;
    times_ = times;
    // Three passes of a 0.5 s action last 1.5 s; zero times gives a duration of 0.
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    releaseAndNull(inner_);
}

Repeat* Repeat::clone() const {
    return Repeat::create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? Repeat::create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    stopPart(inner_, innerRunning_);
    ActionInterval::startWithTarget(target);
    openRun();
    completed_ = 0;
    // With zero times the wrapped action is never started, and step only adds up time.
    finished_ = times_ == 0;
    if (!finished_) {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    openRun();
    stopPart(inner_, innerRunning_);
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    // The whole dt is counted even after the last pass, so time beyond the duration shows up in
    // getOvershoot.
    elapsed_ += dt;
    if (finished_ || !innerRunning_) {
        return;
    }
    const unsigned int run = currentRun();
    double remaining = dt;
    // With 0.25 s passes and a dt of 0.6, two passes finish and the third starts with 0.1 s.
    for (;;) {
        inner_->step(static_cast<float>(remaining));
        if (runEnded(run) || !inner_->isDone()) {
            return;
        }
        remaining = timeLeftAfterFinishing(*inner_, remaining);
        innerRunning_ = false;
        inner_->stop();
        if (runEnded(run)) {
            return;
        }
        if (++completed_ >= times_) {
            finished_ = true;
            return;
        }
        // Set before the start, so that a stop made from inside it still reaches the wrapped
        // action.
        innerRunning_ = true;
        inner_->startWithTarget(target_);
    }
}

void Repeat::update(float t) {
    stepForwardTo(t);
}

// [SECTION] RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    return autoreleaseIfInitialised(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) {
        return false;
    }
    action->retain();
    inner_ = action;
    // An infinite duration is never reached, however much time elapses.
    return ActionInterval::initWithDuration(std::numeric_limits<float>::infinity());
}

RepeatForever::~RepeatForever() {
    releaseAndNull(inner_);
}

RepeatForever* RepeatForever::clone() const {
    return RepeatForever::create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed ? RepeatForever::create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    stopPart(inner_, innerRunning_);
    ActionInterval::startWithTarget(target);
    openRun();
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // The run ends before the wrapped action is stopped, so an interrupted step leaves its loop.
    openRun();
    stopPart(inner_, innerRunning_);
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    elapsed_ += dt;
    if (!innerRunning_) {
        return;
    }
    const unsigned int run = currentRun();
    double remaining = dt;
    for (;;) {
        inner_->step(static_cast<float>(remaining));
        if (runEnded(run) || !inner_->isDone()) {
            return;
        }
        const double left = timeLeftAfterFinishing(*inner_, remaining);
        innerRunning_ = false;
        inner_->stop();
        if (runEnded(run)) {
            return;
        }
        innerRunning_ = true;
        inner_->startWithTarget(target_);
        // A loop that used none of the time would repeat without end in this frame; the next
        // loop then waits for the next frame.
        if (!(left < remaining)) {
            return;
        }
        remaining = left;
    }
}

void RepeatForever::update(float) {}

}  // namespace engine

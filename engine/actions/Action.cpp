/*
 * Turns frame time into progress: startWithTarget binds the node and clears the timing state, then
 * step works out the progress and hands it to update. Interval steps add to the elapsed time
 * without capping it, so getOvershoot can report the excess. Instant actions are done after one
 * step.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    elapsed_ = 0;
    return true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kActionTimeEpsilon >= duration_;
}

double ActionInterval::getOvershoot() const {
    return isDone() ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    double t = 1.0;
    // A zero duration skips the division. Otherwise 0.5 s of 2 s gives 0.25, and the finishing
    // step gives exactly 1.
    if (duration_ > 0.f && !isDone()) {
        t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    }
    update(static_cast<float>(t));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace engine

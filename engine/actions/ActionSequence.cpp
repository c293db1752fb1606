/*
 * Plays two actions back to back as one, and folds longer lists into nested pairs. Starting
 * launches the first part, and step drives whichever part current_ names, moving to the second
 * within the same call. Starting and stopping both open a new run, which lets step notice after
 * calling into a part that its own run is over.
 */
#include "engine/actions/ActionSequence.h"

#include "engine/actions/ActionPairs.h"
#include "engine/actions/ActionTiming.h"

namespace engine {

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* sequence = new Sequence();
    return autoreleaseIfInitialised(sequence, sequence->initWithTwoActions(first, second));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return foldActionsIntoPairs<Sequence>(actions);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        return false;
    }
    first->retain();
    second->retain();
    actions_[0] = first;
    actions_[1] = second;
    return ActionInterval::initWithDuration(first->getDuration() + second->getDuration());
}

Sequence::~Sequence() {
    releaseAndNull(actions_[0]);
    releaseAndNull(actions_[1]);
}

Sequence* Sequence::clone() const {
    return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone());
}

Sequence* Sequence::reverse() const {
    FiniteTimeAction* second = actions_[1]->reverse();
    FiniteTimeAction* first = actions_[0]->reverse();
    if (!first || !second) {
        return nullptr;
    }
    return createWithTwoActions(second, first);
}

void Sequence::startWithTarget(Node* target) {
    if (current_ >= 0) {
        // A restart in mid-run first stops the part still active, so it is not left started.
        actions_[current_]->stop();
    }
    ActionInterval::startWithTarget(target);
    openRun();
    finished_ = false;
    current_ = 0;
    actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    openRun();
    if (current_ >= 0) {
        const int running = current_;
        // Cleared before the call, so a nested stop() finds no part to stop twice.
        current_ = -1;
        actions_[running]->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    if (finished_ || current_ < 0) {
        return;
    }
    const unsigned int run = currentRun();
    double remaining = dt;
    if (current_ == 0) {
        FiniteTimeAction* first = actions_[0];
        first->step(static_cast<float>(remaining));
        if (runEnded(run) || !first->isDone()) {
            return;
        }
        // With a first part of 1 s at 0.75 s, a step of 0.5 leaves 0.25 for the second.
        remaining = timeLeftAfterFinishing(*first, remaining);
        current_ = -1;
        first->stop();
        if (runEnded(run)) {
            return;
        }
        current_ = 1;
        actions_[1]->startWithTarget(target_);
    }
    FiniteTimeAction* second = actions_[1];
    second->step(static_cast<float>(remaining));
    if (runEnded(run) || !second->isDone()) {
        return;
    }
    // State is settled before the last call, so a restart made from inside it is not overwritten.
    current_ = -1;
    finished_ = true;
    second->stop();
}

void Sequence::update(float t) {
    stepForwardTo(t);
}

}  // namespace engine

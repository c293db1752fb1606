/*
 * Plays two actions side by side as one, and folds longer lists into nested pairs. Starting
 * launches both parts, step advances those whose running_ flag is set, and the whole is finished
 * once neither flag remains. As a part may stop or restart the spawn while being called, step
 * compares run numbers after each such call.
 */
#include "engine/actions/ActionSpawn.h"

#include <algorithm>

#include "engine/actions/ActionPairs.h"

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* spawn = new Spawn();
    return autoreleaseIfInitialised(spawn, spawn->initWithTwoActions(first, second));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return foldActionsIntoPairs<Spawn>(actions);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        return false;
    }
    first->retain();
    second->retain();
    actions_[0] = first;
    actions_[1] = second;
    return ActionInterval::initWithDuration(std::max(first->getDuration(), second->getDuration()));
}

Spawn::~Spawn() {
    releaseAndNull(actions_[0]);
    releaseAndNull(actions_[1]);
}

Spawn* Spawn::clone() const {
    return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone());
}

Spawn* Spawn::reverse() const {
    FiniteTimeAction* first = actions_[0]->reverse();
    FiniteTimeAction* second = actions_[1]->reverse();
    if (!first || !second) {
        return nullptr;
    }
    return createWithTwoActions(first, second);
}

void Spawn::startWithTarget(Node* target) {
    for (int i = 0; i < 2; ++i) {
        // Parts left over from an unfinished run are stopped before both start again.
        stopPart(actions_[i], running_[i]);
    }
    ActionInterval::startWithTarget(target);
    openRun();
    finished_ = false;
    running_[0] = running_[1] = true;
    actions_[0]->startWithTarget(target);
    actions_[1]->startWithTarget(target);
}

void Spawn::stop() {
    openRun();
    for (int i = 0; i < 2; ++i) {
        stopPart(actions_[i], running_[i]);
    }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    if (finished_) {
        return;
    }
    const unsigned int run = currentRun();
    for (int i = 0; i < 2; ++i) {
        if (!running_[i]) {
            continue;
        }
        FiniteTimeAction* part = actions_[i];
        // Each part gets the full dt, as they share one clock: with parts of 1 s and 3 s, the
        // first drops out at 1 s and the second runs on to 3 s.
        part->step(dt);
        if (runEnded(run)) {
            return;
        }
        if (part->isDone()) {
            // Cleared before the call, so a nested stop() does not see this part as running.
            running_[i] = false;
            part->stop();
            if (runEnded(run)) {
                return;
            }
        }
    }
    // Reached only while the run is still current, so a newer run's flag is left alone.
    finished_ = !running_[0] && !running_[1];
}

void Spawn::update(float t) {
    stepForwardTo(t);
}

}  // namespace engine

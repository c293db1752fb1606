/*
 * Moves a node either by an offset or to a fixed point. The first tracks its last written position
 * and absorbs outside changes into its start; the second blends two fixed points and so overwrites
 * such changes.
 */
#include "engine/actions/ActionMove.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousPosition_ = startPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // With offset 10, t = 0.5 writes 5; if something else then adds 3, the start becomes 3 and the
    // move ends at 13 instead of 10.
    startPosition_ += target_->getPosition() - previousPosition_;
    const Vec2 position = startPosition_ + delta_ * t;
    target_->setPosition(position);
    previousPosition_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    endPosition_ = position;
    return ActionInterval::initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(duration_, endPosition_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) {
        return;
    }
    // At t = 1 the start's weight is exactly 0, so no rounding error from a subtraction is left in
    // the end position.
    target_->setPosition(startPosition_ * (1.f - t) + endPosition_ * t);
}

}  // namespace engine

/*
 * Sets the target's rotation from the progress t, ending at a fixed angle or at a fixed distance
 * from the start. Both classes read the starting rotation in startWithTarget, and update works
 * from that value alone, so rounding errors do not build up from frame to frame.
 */
#include "engine/actions/ActionRotate.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    endAngle_ = degrees;
    return ActionInterval::initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(duration_, endAngle_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (target_) {
        // From 90 to 30 degrees, t = 0.5 gives 45 + 15 = 60.
        target_->setRotation(startAngle_ * (1.f - t) + endAngle_ * t);
    }
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    delta_ = deltaDegrees;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) {
        // The sum is not wrapped to one turn: 350 turned by 20 ends at 370.
        target_->setRotation(startAngle_ + delta_ * t);
    }
}

}  // namespace engine

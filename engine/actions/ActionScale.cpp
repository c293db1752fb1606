/*
 * Sets the target's x and y scales from the progress t, either towards fixed values or towards
 * multiples of the starting scale. startWithTarget must run before update, since it records the
 * scale that the later frames are computed from. The one-number create overloads use the same
 * value for both axes.
 */
#include "engine/actions/ActionScale.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(duration_, endScaleX_, endScaleY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) {
        return;
    }
    // From 1 to 3, t = 0.25 gives 0.75 + 0.75 = 1.5.
    target_->setScale(startScaleX_ * (1.f - t) + endScaleX_ * t,
                      startScaleY_ * (1.f - t) + endScaleY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, factorX, factorY));
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return ActionInterval::initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero on one axis rules out the whole reverse, even if the other factor has a reciprocal.
    if (factorX_ == 0.f || factorY_ == 0.f) {
        return nullptr;
    }
    return ScaleBy::create(duration_, 1.f / factorX_, 1.f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_) {
        return;
    }
    // The factor itself grows linearly from 1: a start of 2 with factor 3 gives 2 × 2 = 4 at t =
    // 0.5 and 6 at t = 1. The reverse then takes 6 back to 2.
    target_->setScale(startScaleX_ * (1.f + (factorX_ - 1.f) * t),
                      startScaleY_ * (1.f + (factorY_ - 1.f) * t));
}

}  // namespace engine

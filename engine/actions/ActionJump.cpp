/*
 * Adds a parabolic lift to a straight move, writing the position anew at each update. The start
 * position shifts by whatever others changed since the last write, which lets jumps combine with
 * other moves. Hopping to a fixed position reuses all of this once its offset is worked out at the
 * start.
 */
#include "engine/actions/ActionJump.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    return autoreleaseIfInitialised(action,
                                    action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one hop, so zero or a negative count still gives a single arc.
    jumps_ = std::max(1, jumps);
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return JumpBy::create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previousPosition_ = startPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) {
        return;
    }
    // At t = 1 the fraction of the last hop is 1, not 0, so the lift is exactly 0 either way.
    const float hops = t * static_cast<float>(jumps_);
    const float f = hops - std::floor(hops);
    // The factor 4 makes the peak equal the height: height 40 with two jumps at t = 0.25 gives f =
    // 0.5 and a lift of 40.
    const float lift = height_ * 4.f * f * (1.f - f);
    startPosition_ += target_->getPosition() - previousPosition_;
    const Vec2 position = startPosition_ + Vec2{delta_.x * t, delta_.y * t + lift};
    target_->setPosition(position);
    previousPosition_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    // The zero offset is a placeholder until the start replaces it.
    const bool ok = action->initWithDuration(duration, Vec2{}, height, jumps);
    action->endPosition_ = position;
    return autoreleaseIfInitialised(action, ok);
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(duration_, endPosition_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base start, which reads the position this offset is measured from.
    delta_ = endPosition_ - startPosition_;
}

}  // namespace engine

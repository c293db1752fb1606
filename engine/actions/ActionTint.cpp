/*
 * Sets the target's colour from the progress t, towards a fixed colour or by signed amounts per
 * channel. Both classes record the colour in startWithTarget and compute each frame from it, so
 * rounding in one frame does not carry into the next. They share one helper that turns a start
 * value and a change into a channel value.
 */
#include "engine/actions/ActionTint.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Rounds and limits the value while it is still a long, because converting 260 straight to an
// unsigned char would wrap to 4. From 250 with a change of 20, t = 0.5 gives 260, stored as 255.
unsigned char channel(float from, float delta, float t) {
    const long value = std::lround(from + delta * t);
    return static_cast<unsigned char>(std::clamp(value, 0L, 255L));
}

}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, color));
}

TintTo* TintTo::create(float duration, unsigned char red, unsigned char green, unsigned char blue) {
    return create(duration, Color3B{red, green, blue});
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    to_ = color;
    return ActionInterval::initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return TintTo::create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) {
        return;
    }
    // The difference is taken as a float so that it can be negative: 200 to 50 is a change of
    // −150, giving 125 at t = 0.5.
    target_->setColor(Color3B{channel(from_.r, static_cast<float>(to_.r) - from_.r, t),
                              channel(from_.g, static_cast<float>(to_.g) - from_.g, t),
                              channel(from_.b, static_cast<float>(to_.b) - from_.b, t)});
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    auto* action = new TintBy();
    return autoreleaseIfInitialised(
        action, action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue));
}

bool TintBy::initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return ActionInterval::initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return TintBy::create(duration_, deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
    return TintBy::create(duration_, static_cast<short>(-deltaR_), static_cast<short>(-deltaG_),
                          static_cast<short>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) {
        return;
    }
    // Only the result is limited, not the change: 200 with +100 reaches 250 at t = 0.5 and then
    // stays at 255 from about t = 0.55.
    target_->setColor(Color3B{channel(from_.r, deltaR_, t), channel(from_.g, deltaG_, t),
                              channel(from_.b, deltaB_, t)});
}

}  // namespace engine

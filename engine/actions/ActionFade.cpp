/*
 * Blends a node's opacity from the value read at the start towards a stored target value. Fading
 * in and out are the same blend with the target fixed at 255 or 0, and each reverses by creating
 * the other.
 */
#include "engine/actions/ActionFade.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* action = new FadeTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, unsigned char opacity) {
    toOpacity_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(duration_, toOpacity_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a fade in on a half-opaque node continues from there instead of
    // jumping to 0.
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) {
        return;
    }
    const float value = fromOpacity_ + (static_cast<float>(toOpacity_) - fromOpacity_) * t;
    // Rounding comes before the narrowing, which would cut the fraction: 0 to 255 at t = 0.5 gives
    // 127.5 and sets 128, not 127.
    target_->setOpacity(static_cast<unsigned char>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(duration_);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine

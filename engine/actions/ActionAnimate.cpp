/*
 * Turns elapsed progress into a sprite frame: creation adds up the frames' delay units into start
 * times in seconds, and each update picks the pass and the frame whose start has been reached. The
 * start times are fixed at creation, while the display and the original frame are held from start
 * to stop. Copies and reverses are built as new actions, so they work out their own start times.
 */
#include "engine/actions/ActionAnimate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/actions/SpriteFrameDisplay.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    return autoreleaseIfInitialised(action, action->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        return false;
    }
    assignRetained(animation_, animation);
    double units = 0;
    for (const AnimationFrame* frame : animation->getFrames()) {
        // Each start is the sum of the units before it: units 1, 2, 1 at 0.1 s give starts of 0,
        // 0.1 and 0.3.
        frameStarts_.push_back(units * animation->getDelayPerUnit());
        units += frame->getDelayUnits();
    }
    return ActionInterval::initWithDuration(animation->getDuration() *
                                            static_cast<float>(animation->getLoops()));
}

Animate::~Animate() {
    releaseAndNull(originalFrame_);
    releaseAndNull(animation_);
}

Animate* Animate::clone() const {
    return Animate::create(animation_->clone());
}

Animate* Animate::reverse() const {
    const std::vector<AnimationFrame*>& frames = animation_->getFrames();
    // The frame objects keep their own delay units, so a long frame stays long at its mirrored
    // place.
    std::vector<AnimationFrame*> reversed(frames.rbegin(), frames.rend());
    Animation* animation =
        Animation::create(reversed, animation_->getDelayPerUnit(), animation_->getLoops());
    // Creation takes no restore flag, so it has to be carried over separately.
    animation->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    display_ = dynamic_cast<SpriteFrameDisplay*>(target);
    releaseAndNull(originalFrame_);
    if (display_ && animation_->getRestoreOriginalFrame()) {
        assignRetained(originalFrame_, display_->getSpriteFrame());
    }
    // No real pass or frame equals -1, so the first update that reaches the comparison sets a
    // frame.
    shownLoop_ = shownFrame_ = -1;
}

void Animate::stop() {
    if (display_ && animation_->getRestoreOriginalFrame()) {
        // Restoring must come before the release below, which drops this action's hold on the
        // frame.
        display_->setSpriteFrame(originalFrame_);
    }
    releaseAndNull(originalFrame_);
    display_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::vector<AnimationFrame*>& frames = animation_->getFrames();
    if (!display_ || frames.empty()) {
        return;
    }
    const long loops = static_cast<long>(animation_->getLoops());
    const double passLength = animation_->getDuration();
    // The last frame of the last pass is the default; it serves the end and also a pass of zero
    // length, which would otherwise be a divisor.
    long loop = loops - 1;
    long frame = static_cast<long>(frames.size()) - 1;
    if (t < 1.f && passLength > 0) {
        // Comparisons allow kActionTimeEpsilon, like the end of an action, so a frame whose
        // start falls on a frame boundary appears in that frame and not one later.
        const double time = static_cast<double>(t) * duration_;
        loop = std::min(loops - 1,
                        static_cast<long>(std::floor((time + kActionTimeEpsilon) / passLength)));
        // With passes of 0.3 s, two loops and starts 0, 0.1, 0.2, t = 0.75 gives time 0.45, loop
        // 1, local 0.15 and so frame 1.
        const double local = time - static_cast<double>(loop) * passLength;
        frame = 0;
        for (size_t i = 1; i < frameStarts_.size(); ++i) {
            if (frameStarts_[i] <= local + kActionTimeEpsilon) {
                frame = static_cast<long>(i);
            }
        }
    }
    // Comparing the loop as well makes a single-frame animation set its frame again on each pass.
    if (loop != shownLoop_ || frame != shownFrame_) {
        shownLoop_ = loop;
        shownFrame_ = frame;
        display_->setSpriteFrame(frames[static_cast<size_t>(frame)]->getSpriteFrame());
    }
}

}  // namespace engine

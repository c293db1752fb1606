/*
 * Builds frame lists for sprite animation and keeps the reference counts of what they hold. A
 * frame retains its sprite frame and an animation retains the frames it stores, and both give
 * those references back on destruction. The list-taking create functions end up in addFrame, which
 * drops null entries.
 */
#include "engine/actions/Animation.h"

#include "engine/scene/SpriteFrame.h"

namespace engine {

// [SECTION] AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    auto* frame = new AnimationFrame();
    frame->setSpriteFrame(spriteFrame);
    frame->delayUnits_ = delayUnits;
    return autoreleaseIfInitialised(frame, spriteFrame != nullptr);
}

AnimationFrame::~AnimationFrame() {
    releaseAndNull(spriteFrame_);
}

AnimationFrame* AnimationFrame::clone() const {
    return create(spriteFrame_, delayUnits_);
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    assignRetained(spriteFrame_, frame);
}

// [SECTION] Animation

Animation* Animation::create() {
    return autoreleaseIfInitialised(new Animation(), true);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = create();
    for (AnimationFrame* frame : frames) {
        animation->addFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (AnimationFrame* frame : frames_) {
        frame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null sprite frame makes create return null, which addFrame then ignores.
    addFrame(AnimationFrame::create(frame, 1.f));
}

void Animation::addFrame(AnimationFrame* frame) {
    if (frame) {
        // This is the list's own reference, paired with the release in the destructor; a frame
        // added twice is retained twice.
        frame->retain();
        frames_.push_back(frame);
    }
}

float Animation::getTotalDelayUnits() const {
    float units = 0.f;
    for (const AnimationFrame* frame : frames_) {
        // Units, not seconds: frames of 1, 2 and 0.5 units total 3.5, and getDuration multiplies
        // that by the unit length.
        units += frame->getDelayUnits();
    }
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create(frames_, delayPerUnit_, loops_);
    // create has no parameter for this flag, so it is carried over separately.
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

// One frame of an animation: a sprite frame shown for a number of delay units.
class AnimationFrame : public Ref {
public:
    // Null when the frame is null.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    ~AnimationFrame() override;

    AnimationFrame* clone() const;
    SpriteFrame* getSpriteFrame() const { return spriteFrame_; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float units) { delayUnits_ = units; }

protected:
    AnimationFrame() = default;

    SpriteFrame* spriteFrame_ = nullptr;  // retained
    float delayUnits_ = 1.f;
};

// A list of frames with the length of one delay unit, how many times the list plays, and
// whether the node gets its original frame back when the animation ends.
class Animation : public Ref {
public:
    static Animation* create();
    // Every frame lasts one unit.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    ~Animation() override;

    // Appends a frame of one unit.
    void addSpriteFrame(SpriteFrame* frame);
    void addFrame(AnimationFrame* frame);
    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
    float getTotalDelayUnits() const;

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    // Loops below 1 count as 1.
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops < 1 ? 1 : loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    // Seconds of one pass through the frames.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    // A copy with the same settings; the frame objects are shared.
    Animation* clone() const;

protected:
    Animation() = default;

    std::vector<AnimationFrame*> frames_;  // each retained
    float delayPerUnit_ = 0.f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine

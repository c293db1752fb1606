#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Animation;
class SpriteFrame;
class SpriteFrameDisplay;

// Plays an animation on a node that shows sprite frames (see SpriteFrameDisplay); on any other
// node it only takes its time. Frame i of a pass appears once the time within the pass reaches
// the delay units of the frames before it × the delay per unit; at the end the last frame
// stays, or the original frame comes back when the animation asks for that (also when the
// action is stopped early).
class Animate : public ActionInterval {
public:
    // Null when the animation is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return animation_; }

    // Plays a copy of the animation.
    Animate* clone() const override;
    // Plays the frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

    Animation* animation_ = nullptr;         // retained
    std::vector<double> frameStarts_;        // seconds from the start of a pass
    SpriteFrameDisplay* display_ = nullptr;  // the target, when it shows frames
    SpriteFrame* originalFrame_ = nullptr;   // retained while running, to restore it
    long shownLoop_ = -1;
    long shownFrame_ = -1;
};

}  // namespace engine

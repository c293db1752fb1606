#pragma once

namespace engine {

class SpriteFrame;

// What Animate needs of a node that shows sprite frames. A sprite implements it; Animate
// leaves nodes that do not alone.
class SpriteFrameDisplay {
public:
    virtual void setSpriteFrame(SpriteFrame* frame) = 0;
    virtual SpriteFrame* getSpriteFrame() const = 0;

protected:
    ~SpriteFrameDisplay() = default;
};

}  // namespace engine

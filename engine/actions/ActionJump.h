#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves its target by an offset in a number of parabolic hops of a given height. Each hop lifts
// the target by height · 4f(1 − f) above the straight line, f being the progress within the
// hop. Like MoveBy it stacks with other changes of position.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    // Hops back by the opposite offset.
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    Vec2 delta_;
    float height_ = 0.f;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

// Hops from where the target stands at the start to a fixed position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    // Null: the start position is only known once the action runs.
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;

    Vec2 endPosition_;
};

}  // namespace engine

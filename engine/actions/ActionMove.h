#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves its target by a fixed offset over the duration. Moves stack: a change of position made
// by anyone else while it runs (another move in a spawn, say) is kept and added to.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    // A move by the opposite offset.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

// Moves its target in a straight line from where it stands at the start to a fixed position,
// which it reaches exactly at the end.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // Null: the start position is only known once the move runs.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    bool initWithDuration(float duration, const Vec2& position);

    Vec2 endPosition_;
    Vec2 startPosition_;
};

}  // namespace engine

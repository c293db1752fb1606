#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns its target from its rotation at the start to a fixed angle (degrees, clockwise). The
// turn is linear between the two values, not the shortest way round: 0 to 270 turns 270°.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    // Null: the start angle is only known once the action runs.
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    bool initWithDuration(float duration, float degrees);

    float endAngle_ = 0.f;
    float startAngle_ = 0.f;
};

// Turns its target by a fixed angle (degrees, clockwise) from its rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    bool initWithDuration(float duration, float deltaDegrees);

    float delta_ = 0.f;
    float startAngle_ = 0.f;
};

}  // namespace engine

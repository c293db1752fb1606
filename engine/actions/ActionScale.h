#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales its target from its scale at the start to fixed x and y scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // Null: the start scale is only known once the action runs.
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float endScaleX_ = 1.f;
    float endScaleY_ = 1.f;
    float startScaleX_ = 1.f;
    float startScaleY_ = 1.f;
};

// Multiplies its target's scale at the start by fixed x and y factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Scales by the reciprocal factors; null when a factor is 0 (nothing brings a zero back).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;
    bool initWithDuration(float duration, float factorX, float factorY);

    float factorX_ = 1.f;
    float factorY_ = 1.f;
    float startScaleX_ = 1.f;
    float startScaleY_ = 1.f;
};

}  // namespace engine

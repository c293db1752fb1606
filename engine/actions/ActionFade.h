#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Changes its target's opacity from its value at the start to a fixed value (0..255), rounding
// to the nearest step.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, unsigned char opacity);

    FadeTo* clone() const override;
    // Null: the start opacity is only known once the action runs.
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, unsigned char opacity);

    unsigned char toOpacity_ = 255;
    unsigned char fromOpacity_ = 255;
};

// Fades to fully opaque; its reverse is a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

// Fades to fully transparent; its reverse is a FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

}  // namespace engine

#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Changes its target's colour from its colour at the start to a fixed colour, channel by
// channel, rounding to the nearest step.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, unsigned char red, unsigned char green,
                          unsigned char blue);

    TintTo* clone() const override;
    // Null: the start colour is only known once the action runs.
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    bool initWithDuration(float duration, const Color3B& color);

    Color3B to_;
    Color3B from_;
};

// Adds signed amounts to each channel of its target's colour at the start; channels stop at
// 0 and 255 instead of wrapping round.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    TintBy* clone() const override;
    // Tints by the opposite amounts (exact unless a channel was stopped at 0 or 255).
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    bool initWithDuration(float duration, short deltaRed, short deltaGreen, short deltaBlue);

    short deltaR_ = 0;
    short deltaG_ = 0;
    short deltaB_ = 0;
    Color3B from_;
};

}  // namespace engine

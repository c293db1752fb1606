#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite as a progress bar: a sub-rectangle of the sprite's picture that
// grows with the percentage from the midpoint, along the axes the bar change rate selects,
// drawn as one quad with texture coordinates cut to match. Only the bar type exists; a radial
// sweep would need a triangle fan, which the quad renderer does not draw.
//
// Geometry, in fractions of the sprite's picture (0..1 on each axis): with alpha =
// percentage / 100, each axis has half-extent e = (1 − rate + alpha · rate) / 2 around the
// midpoint; a span reaching past 0 or 1 is shifted back inside. So rate 1 on an axis grows the
// bar from the midpoint along it, rate 0 keeps that axis whole.
class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // The timer retains the sprite and takes its size; it is not added as a child, and its
    // colour and opacity follow the timer's. Null when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return Type::BAR; }
    Sprite* getSprite() const { return sprite_; }
    void setSprite(Sprite* sprite);

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Where the bar starts, in fractions of the picture: (0, y) grows rightwards from the
    // left edge, (1, y) leftwards from the right, (0.5, y) outwards from the middle.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 lets the bar grow along it and 0 keeps it whole; (1, 0) is a horizontal
    // bar, (0, 1) a vertical one.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Grows from the opposite side: the midpoint is mirrored on the axes that change.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // The quad drawn, in the timer's node space; false when the bar is empty.
    bool getBarQuad(Quad* quad) const;

protected:
    ProgressTimer();
    bool initWithSprite(Sprite* sprite);
    // The sprite's vertex colours follow the timer's displayed colour and opacity.
    void updateColor() override;

private:
    Sprite* sprite_ = nullptr;  // retained
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace engine

/*
 * Draws the part of a sprite that a percentage uncovers. The bar's setters just store their
 * values, and the geometry is worked out afresh on each draw: every axis gets a span, the sprite's
 * own quad is interpolated at the ends of the spans, and the result is submitted with the sprite's
 * draw state.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// The span [lo, hi] of one axis, in fractions of the picture.
void barSpan(float midpoint, float rate, float alpha, float* lo, float* hi) {
    // With rate 1 and alpha 0.25 the extent is 0.125, so midpoint 0.5 gives 0.375..0.625. Midpoint
    // 0 gives -0.125..0.125, which the shift below turns into 0..0.25, keeping its length.
    const float extent = (1.f - rate + alpha * rate) / 2.f;
    *lo = midpoint - extent;
    *hi = midpoint + extent;
    if (*lo < 0.f) {
        *hi -= *lo;
        *lo = 0.f;
    }
    if (*hi > 1.f) {
        *lo -= *hi - 1.f;
        *hi = 1.f;
    }
    *lo = std::max(*lo, 0.f);
}

// The vertex at fractions (s, t) of a quad's picture: positions and texture coordinates are
// affine over a sprite's quad, so this holds for rotated and flipped frames alike.
Vertex vertexAt(const Quad& q, float s, float t) {
    // Starting from a copy of the bottom-left vertex carries its colour over to the new one.
    Vertex v = q.bl;
    v.position =
        q.bl.position + (q.br.position - q.bl.position) * s + (q.tl.position - q.bl.position) * t;
    v.u = q.bl.u + (q.br.u - q.bl.u) * s + (q.tl.u - q.bl.u) * t;
    v.v = q.bl.v + (q.br.v - q.bl.v) * s + (q.tl.v - q.bl.v) * t;
    return v;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    return autoreleaseIfInitialised(timer, timer->initWithSprite(sprite));
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

ProgressTimer::~ProgressTimer() {
    releaseAndNull(sprite_);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) {
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Null is ignored, so a sprite once set is never cleared. Passing the current sprite again
    // does not pick up a changed content size.
    if (!sprite || sprite == sprite_) {
        return;
    }
    assignRetained(sprite_, sprite);
    setContentSize(sprite_->getContentSize());
    // Runs after the assignment because it pushes the timer's colour and opacity to whatever
    // sprite_ holds.
    updateColor();
}

void ProgressTimer::setPercentage(float percentage) {
    // Keeps alpha within 0..1 in getBarQuad, so a span is never negative or longer than the
    // picture.
    percentage_ = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

void ProgressTimer::setReverseDirection(bool reverse) {
    reverse_ = reverse;
}

void ProgressTimer::updateColor() {
    if (sprite_) {
        sprite_->updateDisplayedColor(displayedColor_);
        sprite_->updateDisplayedOpacity(displayedOpacity_);
    }
}

bool ProgressTimer::getBarQuad(Quad* quad) const {
    if (!sprite_) {
        return false;
    }
    const float alpha = percentage_ / 100.f;
    Vec2 midpoint = midpoint_;
    // An axis with rate 0 shows whole wherever its midpoint is, so only changing axes are
    // mirrored: midpoint (0, 0.5) with rate (1, 0) becomes (1, 0.5).
    if (reverse_) {
        midpoint.x = barChangeRate_.x > 0.f ? 1.f - midpoint.x : midpoint.x;
        midpoint.y = barChangeRate_.y > 0.f ? 1.f - midpoint.y : midpoint.y;
    }
    float x0, x1, y0, y1;
    barSpan(midpoint.x, barChangeRate_.x, alpha, &x0, &x1);
    barSpan(midpoint.y, barChangeRate_.y, alpha, &y0, &y1);
    // At 0 percent an axis with rate 1 has no length, and *quad is left untouched. With rate 0.5
    // on both axes, half of each still shows at 0 percent.
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    const Quad& whole = sprite_->getQuad();
    quad->bl = vertexAt(whole, x0, y0);
    quad->br = vertexAt(whole, x1, y0);
    quad->tl = vertexAt(whole, x0, y1);
    quad->tr = vertexAt(whole, x1, y1);
    // The sprite's quad lies in its own content box, which the timer's matches.
    const Vec2 shift{(contentSize_.width - sprite_->getContentSize().width) / 2.f,
                     (contentSize_.height - sprite_->getContentSize().height) / 2.f};
    // If the sizes come to differ, this centres the picture: a timer 120 wide over a sprite 100
    // wide moves it by 10.
    for (Vertex* v : {&quad->bl, &quad->br, &quad->tl, &quad->tr}) {
        v->position += shift;
    }
    return true;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    Quad quad;
    // A true result also means sprite_ is set, which the next line relies on.
    if (getBarQuad(&quad)) {
        renderer.addQuad(globalZOrder_, sprite_->getDrawState(), quad, transform);
    }
}

}  // namespace engine

/*
 * Holds the geometry constants and the longer rectangle and transform operations. Rectangle
 * results are rebuilt from minimum and maximum edges, so the inputs should have non-negative
 * sizes. Composition and inversion follow the coefficient order set out in the header.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// The constructors are constexpr, so these are constant-initialised and static initialisers in
// other files can already read them.
const Vec2 Vec2::ZERO{0.f, 0.f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0.f, 1.f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};
const AffineTransform AffineTransform::IDENTITY{};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

Vec2 Vec2::getNormalized() const {
    float n = length();
    // A zero vector is returned as it is, which avoids dividing by zero; (3, 4) has length 5 and
    // becomes (0.6, 0.8).
    return n > 0.f ? Vec2{x / n, y / n} : *this;
}

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX());
    float y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX());
    float y1 = std::min(getMaxY(), r.getMaxY());
    // Touching edges pass this strict test: x ranges 0 to 2 and 2 to 5 give a width of 0 at x = 2.
    if (x1 < x0 || y1 < y0) {
        return Rect::ZERO;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point, so joining with Rect::ZERO stretches the result
    // to the origin.
    float x0 = std::min(getMinX(), r.getMinX());
    float y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX());
    float y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or a flip can make any corner the extreme one, so all four are transformed.
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    // The offset of f goes through this linear part first: doubling after a move of (3, 0) moves
    // by 6.
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A zero determinant means the plane is flattened and cannot be restored.
    if (det == 0.f) {
        return IDENTITY;
    }
    float inv = 1.f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine

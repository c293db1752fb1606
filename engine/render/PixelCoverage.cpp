/*
 * Measures drawn area in software: each quad is mapped to frame pixels, cut to a clip rectangle
 * and its remaining area added to running totals. beginFrame must come first, because it stores
 * the transform and frame size the other calls use and resets the clip to the full frame, dropping
 * an earlier scissor. Later setScissor calls affect only quads added after them.
 */
#include "engine/render/PixelCoverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sutherland-Hodgman against one edge of the clip rectangle: keeps the side where
// `inside` holds; `cross` finds where a segment crosses the edge.
template <class Inside, class Cross>
int clipAgainst(const Vec2* in, int n, Vec2* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = in[i];
        // The modulo closes the outline by joining the last corner to the first; with n = 0 the
        // loop never runs.
        const Vec2& b = in[(i + 1) % n];
        const bool ia = inside(a);
        const bool ib = inside(b);
        if (ia) {
            out[m++] = a;
        }
        if (ia != ib) {
            out[m++] = cross(a, b);
        }
    }
    return m;
}

// Called only when a and b lie on different sides of the edge, so the divisor is not zero. From
// (-2, 0) to (6, 4) at x = 0, t is 0.25 and the result (0, 1).
Vec2 atX(const Vec2& a, const Vec2& b, float x) {
    const float t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y)};
}

Vec2 atY(const Vec2& a, const Vec2& b, float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), y};
}

}  // namespace

double PixelCoverage::clippedArea(const Vec2 (&corners)[4], const Rect& clip) {
    const float x0 = clip.getMinX(), x1 = clip.getMaxX();
    const float y0 = clip.getMinY(), y1 = clip.getMaxY();
    if (x1 <= x0 || y1 <= y0) {
        return 0.0;
    }
    // Each edge adds at most one vertex: 4 corners become at most 8.
    Vec2 a[8], b[8];
    for (int i = 0; i < 4; ++i) {
        a[i] = corners[i];
    }
    // The four passes swap buffers, so the even count leaves the result in a.
    int n = 4;
    n = clipAgainst(a, n, b, [&](const Vec2& p) { return p.x >= x0; },
                    [&](const Vec2& p, const Vec2& q) { return atX(p, q, x0); });
    n = clipAgainst(b, n, a, [&](const Vec2& p) { return p.x <= x1; },
                    [&](const Vec2& p, const Vec2& q) { return atX(p, q, x1); });
    n = clipAgainst(a, n, b, [&](const Vec2& p) { return p.y >= y0; },
                    [&](const Vec2& p, const Vec2& q) { return atY(p, q, y0); });
    n = clipAgainst(b, n, a, [&](const Vec2& p) { return p.y <= y1; },
                    [&](const Vec2& p, const Vec2& q) { return atY(p, q, y1); });
    // Shoelace sum, twice the signed area: corners (0,0), (4,0), (4,3), (0,3) give 24, hence 12. A
    // mirroring transform reverses the winding and the sign, so the absolute value is taken.
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vec2& p = a[i];
        const Vec2& q = a[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) / 2.0;
}

void PixelCoverage::beginFrame(const Size& framePixels, const AffineTransform& designToPixels) {
    designToPixels_ = designToPixels;
    frameWidth_ = framePixels.width;
    frameHeight_ = framePixels.height;
    clip_ = Rect{0.f, 0.f, frameWidth_, frameHeight_};
    pixels_ = 0.0;
    byTexture_.clear();
}

void PixelCoverage::setScissor(bool enabled, const Rect& pixels) {
    const Rect frame{0.f, 0.f, frameWidth_, frameHeight_};
    if (!enabled) {
        clip_ = frame;
        return;
    }
    // The GL back end rounds the scissor to whole pixels.
    const float x0 = std::max(0.f, std::round(pixels.getMinX()));
    const float y0 = std::max(0.f, std::round(pixels.getMinY()));
    const float x1 = std::min(frameWidth_, std::round(pixels.getMaxX()));
    const float y1 = std::min(frameHeight_, std::round(pixels.getMaxY()));
    // A scissor beyond the frame gets zero size, not a negative one: 120 to 150 in a frame 100
    // wide gives 100 - 120, raised to 0.
    clip_ = Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void PixelCoverage::addQuads(const Quad* quads, size_t count, uint32_t texture) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // Around the quad's outline: bl, br, tr, tl.
        const Vec2 corners[4] = {designToPixels_.apply(q.bl.position),
                                 designToPixels_.apply(q.br.position),
                                 designToPixels_.apply(q.tr.position),
                                 designToPixels_.apply(q.tl.position)};
        sum += clippedArea(corners, clip_);
    }
    // Overlapping quads each count in full, so the total can exceed the frame's pixels.
    pixels_ += sum;
    byTexture_[texture] += sum;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// Counts how many frame pixels a frame's quads cover, as the GPU would fill them: each quad's
// area in frame pixels after clipping to the frame and to the scissor in force. Summed over a
// frame and divided by the frame's pixels it is the frame's overdraw. Also kept per texture,
// so the largest contributors can be named.
class PixelCoverage {
public:
    void beginFrame(const Size& framePixels, const AffineTransform& designToPixels);
    void setScissor(bool enabled, const Rect& pixels);
    void addQuads(const Quad* quads, size_t count, uint32_t texture);

    // Pixels covered so far this frame.
    double pixels() const { return pixels_; }
    double framePixels() const { return frameWidth_ * frameHeight_; }
    // Covered pixels by texture handle (0: untextured colour).
    const std::unordered_map<uint32_t, double>& pixelsByTexture() const { return byTexture_; }

    // The area of the quad (corners in frame pixels) inside `clip`.
    static double clippedArea(const Vec2 (&corners)[4], const Rect& clip);

private:
    AffineTransform designToPixels_;
    float frameWidth_ = 0.f;
    float frameHeight_ = 0.f;
    Rect clip_;
    double pixels_ = 0.0;
    std::unordered_map<uint32_t, double> byTexture_;
};

}  // namespace engine

#pragma once

#include <cstddef>

#include "engine/render/RenderTypes.h"

namespace engine {

// Where the renderer's sorted, batched frame goes. The renderer never talks to a GPU itself:
// a back end turns these calls into GL (or records them, for tests and headless runs).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // `designToPixels` maps design points to frame pixels (origin bottom-left).
    virtual void beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                            const Color4F& clearColor) = 0;
    // Draws quadCount quads in one call.
    virtual void drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) = 0;
    // Scissor in frame pixels (origin bottom-left).
    virtual void setScissor(bool enabled, const Rect& pixels) = 0;
    virtual void endFrame() = 0;
    virtual const char* name() const = 0;
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// A back end without a GPU: records every draw call and scissor change of the last frame so
// tests can read what would have been drawn.
class NullRenderBackend : public RenderBackend {
public:
    struct DrawCall {
        DrawState state;
        std::vector<Quad> quads;
    };
    struct ScissorChange {
        bool enabled = false;
        Rect pixels;
        size_t beforeDrawCall = 0;  // number of draw calls issued before this change
    };

    void beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                    const Color4F& clearColor) override;
    void drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) override;
    void setScissor(bool enabled, const Rect& pixels) override;
    void endFrame() override;
    const char* name() const override { return "null"; }

    // When false (benchmarks), draw calls are counted but their quads not copied.
    void setRecordQuads(bool record) { recordQuads_ = record; }

    const std::vector<DrawCall>& drawCalls() const { return drawCalls_; }
    const std::vector<ScissorChange>& scissorChanges() const { return scissorChanges_; }
    size_t drawCallCount() const { return drawCallCount_; }
    size_t frameCount() const { return frames_; }
    const Size& framePixels() const { return framePixels_; }
    const AffineTransform& designToPixels() const { return designToPixels_; }

private:
    std::vector<DrawCall> drawCalls_;
    std::vector<ScissorChange> scissorChanges_;
    size_t drawCallCount_ = 0;
    size_t frames_ = 0;
    bool recordQuads_ = true;
    Size framePixels_;
    AffineTransform designToPixels_;
};

}  // namespace engine

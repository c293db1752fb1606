#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                                   const Color4F&) {
    drawCalls_.clear();
    scissorChanges_.clear();
    drawCallCount_ = 0;
    framePixels_ = framePixels;
    designToPixels_ = designToPixels;
}

void NullRenderBackend::drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) {
    ++drawCallCount_;
    DrawCall call;
    call.state = state;
    if (recordQuads_) {
        call.quads.assign(quads, quads + quadCount);
    }
    drawCalls_.push_back(std::move(call));
}

void NullRenderBackend::setScissor(bool enabled, const Rect& pixels) {
    scissorChanges_.push_back({enabled, pixels, drawCallCount_});
}

void NullRenderBackend::endFrame() { ++frames_; }

}  // namespace engine

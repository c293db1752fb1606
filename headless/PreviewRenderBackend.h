#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/NullRenderBackend.h"

// The null back end (every draw call recorded, no GPU) that can also paint a frame on the CPU,
// so a headless run without GL still leaves a screenshot to look at. While capturing, each
// batch is rasterised into a frame buffer: two triangles per quad (the GL index pattern),
// nearest texel sampling, vertex colour modulation, the GL blend factors and the scissor.
// Custom shader programs are drawn as the standard textured one. Paint only the frames you
// read back: painting costs what a software renderer costs.
class PreviewRenderBackend : public engine::NullRenderBackend {
public:
    // Paint the frames from the next beginFrame on (or stop painting).
    void setCapture(bool capture) { capture_ = capture; }
    // Paint a frame only when it is read back: each frame's draw calls are kept (copying its
    // quads) and replayed into the frame buffer by readPixels, so a run that reads few frames
    // costs little more than the null back end.
    void setPaintOnRead(bool paintOnRead) {
        paintOnRead_ = paintOnRead;
        setRecordQuads(paintOnRead);
    }

    void beginFrame(const engine::Size& framePixels, const engine::AffineTransform& designToPixels,
                    const engine::Color4F& clearColor) override;
    void drawQuads(const engine::Quad* quads, size_t quadCount,
                   const engine::DrawState& state) override;
    void setScissor(bool enabled, const engine::Rect& pixels) override;
    const char* name() const override { return "null (software preview)"; }

    bool createTexture(uint32_t id, const engine::TextureDesc& desc, const void* pixels) override;
    void updateTexture(uint32_t id, const engine::TextureDesc& desc, const void* pixels) override;
    void destroyTexture(uint32_t id) override;
    void onContextRecreated() override;
    // The painted frame when one was captured, otherwise the null back end's clear colour.
    bool readPixels(int x, int y, int width, int height, unsigned char* rgba) override;

private:
    struct Texels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // as the GPU would sample them
    };
    struct Point {
        float x, y, r, g, b, a, u, v;
    };
    void keepTexels(uint32_t id, const engine::TextureDesc& desc, const void* pixels);
    // Clears the frame buffer for painting a frame of this size.
    void startPainting(const engine::Size& framePixels,
                       const engine::AffineTransform& designToPixels,
                       const engine::Color4F& clearColor);
    void paintQuads(const engine::Quad* quads, size_t quadCount, const engine::DrawState& state);
    void applyScissor(bool enabled, const engine::Rect& pixels);
    // Paints the recorded draw calls of the last frame.
    void paintRecordedFrame();
    void fillTriangle(const Point& p0, const Point& p1, const Point& p2, const Texels* texture,
                      const engine::BlendFunc& blend);

    bool capture_ = false;
    bool paintOnRead_ = false;
    bool painted_ = false;
    // The last frame's geometry, for painting it after the fact.
    engine::Size framePixels_;
    engine::Color4F clearColor_;
    int width_ = 0;
    int height_ = 0;
    std::vector<float> frame_;  // RGBA, bottom row first (GL order)
    engine::AffineTransform designToPixels_;
    bool scissorOn_ = false;
    int scissor_[4] = {0, 0, 0, 0};  // x0, y0, x1, y1 (exclusive), pixels
    std::unordered_map<uint32_t, Texels> texels_;
};

#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// The real back end: draws the renderer's batches with OpenGL ES 2.0 on whatever context is
// current (a window's, or a headless EGL pbuffer). Quads stream through one vertex buffer
// used as a ring across frames and orphaned only when full (a fresh store of megabytes every
// frame costs Mesa milliseconds of the main thread's time); a static index buffer
// holds the two triangles of every quad (0-1-2, 3-2-1), so each batch is one glDrawElements.
// Design points reach clip space through the frame's designToPixels transform and the frame
// size. Create, use and destroy it with its context current.
class GLES2RenderBackend : public RenderBackend {
public:
    // GLES2 indices are 16-bit: at most 65536 vertices per draw. Longer batches are split.
    static constexpr size_t kMaxQuadsPerDraw = 16384;

    GLES2RenderBackend();
    ~GLES2RenderBackend() override;
    GLES2RenderBackend(const GLES2RenderBackend&) = delete;
    GLES2RenderBackend& operator=(const GLES2RenderBackend&) = delete;

    void beginFrame(const Size& framePixels, const AffineTransform& designToPixels,
                    const Color4F& clearColor) override;
    void drawQuads(const Quad* quads, size_t quadCount, const DrawState& state) override;
    void setScissor(bool enabled, const Rect& pixels) override;
    void endFrame() override;
    const char* name() const override { return "gles2"; }

    bool createTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    void updateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    void updateTextureRows(uint32_t id, const TextureDesc& desc, int firstRow, int rowCount,
                           const void* pixels) override;
    void setTextureFilter(uint32_t id, bool linear) override;
    void destroyTexture(uint32_t id) override;
    void bindTexture(int unit, uint32_t texture) override;

    bool createProgram(uint32_t id, const std::string& vertexSource,
                       const std::string& fragmentSource, std::string* log) override;
    void destroyProgram(uint32_t id) override;
    void primeProgram(uint32_t program, const std::vector<PixelFormat>& formats,
                      const std::vector<BlendFunc>& blends) override;
    int getUniformLocation(uint32_t program, const std::string& name) override;
    void useProgram(uint32_t program) override;
    void setUniform(int location, UniformType type, const float* values, int count) override;
    void setUniformInt(int location, int value) override;

    void onContextRecreated() override;
    bool readPixels(int x, int y, int width, int height, unsigned char* rgba) override;
    bool readFrameRows(int x, int y, int width, int height, unsigned char* pixels,
                       FrameRowsLayout* layout) override;

private:
    struct ProgramInfo {
        unsigned name = 0;
        int mvpLocation = -1;
        int projectionLocation = -1;
        unsigned projectionSerial = 0;  // the frame projection last uploaded
    };
    void createBuffers();
    void resetStateCache();
    void bindUnit0(unsigned glTexture);
    void uploadProjection(ProgramInfo& program);
    void setBlend(const BlendFunc& blend);
    void drawBound(const Quad* quads, size_t quadCount);
    bool uploadTexels(const TextureDesc& desc, const void* pixels);

    std::unordered_map<uint32_t, unsigned> textures_;
    std::unordered_map<uint32_t, ProgramInfo> programs_;
    // Quads stream through a ring of vertex buffers, each written from its start once the
    // one before it is full.
    static constexpr unsigned kVertexBuffers = 4;
    unsigned vertexBuffers_[kVertexBuffers] = {};
    unsigned vertexBufferIndex_ = 0;
    size_t vertexOffset_ = 0;  // bytes used in the current buffer
    unsigned indexBuffer_ = 0;
    float projection_[16] = {};
    unsigned projectionSerial_ = 1;
    uint32_t currentProgram_ = 0;
    ProgramInfo* currentInfo_ = nullptr;
    unsigned boundTexture_ = ~0u;  // GL name on unit 0; ~0 = unknown
    BlendFunc blend_;
    int blendState_ = -1;  // -1 unknown, 0 disabled, 1 enabled with blend_
};

}  // namespace engine

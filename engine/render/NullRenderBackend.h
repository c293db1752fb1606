#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// A back end without a GPU: records every draw call and scissor change of the last frame so
// tests can read what would have been drawn, and keeps the textures and programs it was asked
// to make (sizes and formats, no texels), so memory accounting and context rebuilds work
// without a GPU. Read-back returns the frame filled with its clear colour.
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

    bool createTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    void updateTexture(uint32_t id, const TextureDesc& desc, const void* pixels) override;
    void destroyTexture(uint32_t id) override { textures_.erase(id); }
    bool createProgram(uint32_t id, const std::string& vertexSource,
                       const std::string& fragmentSource, std::string* log) override;
    void destroyProgram(uint32_t id) override { programs_.erase(id); }
    // Every name is a uniform here: locations are handed out in order of first request.
    int getUniformLocation(uint32_t program, const std::string& name) override;
    void useProgram(uint32_t program) override {
        currentProgram_ = program;
        ++programUses_;
    }
    void onContextRecreated() override;
    bool readPixels(int x, int y, int width, int height, unsigned char* rgba) override;

    // When false (benchmarks), draw calls are counted but their quads not copied.
    void setRecordQuads(bool record) { recordQuads_ = record; }

    const std::vector<DrawCall>& drawCalls() const { return drawCalls_; }
    const std::vector<ScissorChange>& scissorChanges() const { return scissorChanges_; }
    size_t drawCallCount() const { return drawCallCount_; }
    size_t frameCount() const { return frames_; }
    const Size& framePixels() const { return framePixels_; }
    const AffineTransform& designToPixels() const { return designToPixels_; }
    // Textures alive on this back end, by id.
    const std::map<uint32_t, TextureDesc>& textures() const { return textures_; }
    size_t programCount() const { return programs_.size(); }
    uint32_t currentProgram() const { return currentProgram_; }
    size_t programUses() const { return programUses_; }
    size_t contextRecreations() const { return contextRecreations_; }

private:
    std::vector<DrawCall> drawCalls_;
    std::vector<ScissorChange> scissorChanges_;
    size_t drawCallCount_ = 0;
    size_t frames_ = 0;
    bool recordQuads_ = true;
    Size framePixels_;
    AffineTransform designToPixels_;
    Color4F clearColor_{0.f, 0.f, 0.f, 1.f};
    std::map<uint32_t, TextureDesc> textures_;
    std::map<uint32_t, std::vector<std::string>> programs_;  // uniform names by location
    uint32_t currentProgram_ = 0;
    size_t programUses_ = 0;
    size_t contextRecreations_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/PixelBytes.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/PixelCoverage.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgram;
class GLProgramCache;
class GLProgramState;
class Image;
class Texture2D;
class TextureCache;

// Collects a frame's draw commands during the scene visit, orders them by global z (stable,
// so equal values keep scene-graph order), merges consecutive quads that share texture,
// program and blend function into one draw call, and hands the result to its back end. It also
// owns the GPU resources (texture cache, program cache, and the registry of every texture,
// program and program state), so it can build them all again on a new back end or context.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // Takes ownership; the renderer starts with a NullRenderBackend. Every live texture and
    // program is created again on the new back end (under the same handles); the old back end
    // is destroyed while its context, if any, is still current.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& getBackend() { return *backend_; }

    // [SECTION] Submission (during the visit)
    // Quads already in world space (design points).
    void addQuads(float globalZOrder, const DrawState& state, const Quad* quads, size_t count);
    // One quad in node space, transformed to the world here. Consecutive quads with the same
    // z and state extend one command, so the per-quad cost is a copy and a transform.
    void addQuad(float globalZOrder, const DrawState& state, const Quad& quad,
                 const AffineTransform& nodeToWorld);
    // Runs `command` at its place in the sorted frame (between draw calls).
    void addCustomCommand(float globalZOrder, std::function<void()> command);

    // [SECTION] Execution
    void render(const Size& framePixels, const AffineTransform& designToPixels,
                const Color4F& clearColor = Color4F{0.f, 0.f, 0.f, 1.f});
    // Scissor in frame pixels; valid while commands execute inside render().
    void setScissor(bool enabled, const Rect& pixels);
    // Drops the frame's commands without drawing (used when nothing is on screen).
    void discardFrame();

    // [SECTION] Unchanged frames
    // When on (hosts that present to a screen), render() draws nothing for a frame whose
    // submission equals the previous frame's exactly (see FrameRecord), and the host then
    // leaves the frame on screen instead of presenting it. Off at start.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    bool isSkippingUnchangedFrames() const { return skipUnchanged_; }
    // Whether the last render() drew nothing because its frame repeated the one before.
    bool wasLastFrameSkipped() const { return lastFrameSkipped_; }
    size_t getSkippedFrameCount() const { return skippedFrames_; }
    // The next render() draws whatever it holds: before a frame whose pixels will be read
    // back, or after texels changed under unchanged quads. Context loss and a new back end
    // ask for it themselves.
    void requestDraw() { drawRequested_ = true; }

    // [SECTION] Coverage
    // When on, each drawn frame counts the frame pixels its quads cover after the scissor
    // (the frame's overdraw); read it with getCoverageLastFrame(). Off at start.
    void setCountCoverage(bool count) { countCoverage_ = count; }
    const PixelCoverage& getCoverageLastFrame() const { return coverage_; }

    size_t getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    size_t getQuadsLastFrame() const { return quadsLastFrame_; }
    // Commands queued for the next render (consecutive quads of one state count once).
    size_t getPendingCommandCount() const { return commands_.size(); }
    const Size& getLastFramePixels() const { return lastFramePixels_; }

    // [SECTION] Read-back
    // The whole last frame (its frame size) as RGBA, top row first, into `image`; must run
    // before a host presents the frame. With `half`, at half its width and height, each pixel
    // the rounded mean of a 2 × 2 block (FrameRows.h). False when the back end cannot read.
    bool readPixels(Image& image, bool half = false);

    // [SECTION] GPU resources
    TextureCache& getTextureCache();
    // Loads the standard programs on first use.
    GLProgramCache& getProgramCache();
    // The GL context was destroyed and a new one is current: the back end forgets its old
    // objects, then every program and texture is built again from its source.
    void onContextRecreated();

    // Registry for Texture2D, GLProgram and GLProgramState: each registers itself when it is
    // initialised and unregisters when destroyed; the renderer detaches survivors when it
    // goes away. Handles are never reused.
    uint32_t addTextureResource(Texture2D* texture);
    void removeTextureResource(uint32_t handle);
    uint32_t addProgramResource(GLProgram* program);
    void removeProgramResource(uint32_t handle);
    uint32_t addProgramStateResource(GLProgramState* state);
    void removeProgramStateResource(uint32_t handle);
    // Null when no live state has the handle.
    GLProgramState* findProgramState(uint32_t handle) const;
    size_t getTextureResourceCount() const { return textures_.size(); }
    size_t getProgramResourceCount() const { return programs_.size(); }

private:
    struct Command {
        float globalZOrder;
        bool custom;
        DrawState state;
        size_t first;  // first quad, or index of the custom function
        size_t count;
    };
    void flush(const DrawState& state, const Quad* quads, size_t count);
    void applyProgram(const DrawState& state);
    void ensureStandardPrograms();
    void primeStandardPrograms();
    void recreateResources();
    // This frame's record; false when the frame repeats the previous one and may be skipped.
    bool recordFrame(const Size& framePixels, const AffineTransform& designToPixels,
                     const Color4F& clearColor);
    bool readHalved(Image& image, int width, int height);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Command> commands_;
    std::vector<Quad> quads_;
    std::vector<std::function<void()>> customCommands_;
    std::vector<Quad> gathered_;
    std::vector<size_t> order_;
    size_t drawCallsLastFrame_ = 0;
    size_t quadsLastFrame_ = 0;
    Size lastFramePixels_;
    PixelBytes readBand_;  // rows of the frame on their way to a halved read-back

    bool skipUnchanged_ = false;
    bool lastFrameSkipped_ = false;
    bool drawRequested_ = true;
    size_t skippedFrames_ = 0;
    FrameRecord previousFrame_;
    FrameRecord currentFrame_;
    bool countCoverage_ = false;
    PixelCoverage coverage_;

    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<GLProgramCache> programCache_;
    std::map<uint32_t, Texture2D*> textures_;  // not retained: each unregisters itself
    std::map<uint32_t, GLProgram*> programs_;  // likewise
    std::unordered_map<uint32_t, GLProgramState*> programStates_;  // likewise
    uint32_t nextTextureHandle_ = 1;
    uint32_t nextProgramHandle_ = 1;
    uint32_t nextProgramStateHandle_ = 1;
    GLProgramState* standardTextured_ = nullptr;  // retained; what program handle 0 draws with
    GLProgramState* standardColor_ = nullptr;     // retained
    GLProgramState* appliedState_ = nullptr;      // the state the back end has current
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// Collects a frame's draw commands during the scene visit, orders them by global z (stable,
// so equal values keep scene-graph order), merges consecutive quads that share texture,
// program and blend function into one draw call, and hands the result to its back end.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // Takes ownership; the renderer starts with a NullRenderBackend.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& getBackend() { return *backend_; }

    // [SECTION] Submission (during the visit)
    // Quads already in world space (design points).
    void addQuads(float globalZOrder, const DrawState& state, const Quad* quads, size_t count);
    // One quad in node space, transformed to the world here.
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

    size_t getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    size_t getQuadsLastFrame() const { return quadsLastFrame_; }
    size_t getPendingCommandCount() const { return commands_.size(); }

private:
    struct Command {
        float globalZOrder;
        bool custom;
        DrawState state;
        size_t first;  // first quad, or index of the custom function
        size_t count;
    };
    void flush(const DrawState& state, const Quad* quads, size_t count);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Command> commands_;
    std::vector<Quad> quads_;
    std::vector<std::function<void()>> customCommands_;
    std::vector<Quad> gathered_;
    std::vector<size_t> order_;
    size_t drawCallsLastFrame_ = 0;
    size_t quadsLastFrame_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/director/GLView.h"
#include "engine/render/NullRenderBackend.h"

namespace engine {

class Scene;

namespace testing {

// A fresh director on the null renderer with a GL view of the chosen frame size and design
// resolution, stepped frame by frame at a fixed dt, with touches fed through the GL view the
// way a host feeds them. Every rule that counts frames is deterministic under it.
//
// One harness at a time: it resets the director when created and again when destroyed.
class EngineHarness {
public:
    static constexpr float kFrameDt = 1.f / 60.f;

    explicit EngineHarness(Size frameSize = {1280.f, 720.f}, Size designSize = {1280.f, 720.f},
                           ResolutionPolicy policy = ResolutionPolicy::NO_BORDER);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Runs the scene (or replaces the running one) and steps one frame so it has entered.
    void runScene(Scene* scene);
    // Runs `frames` frames of kFrameDt (or of `dt`).
    void step(int frames = 1);
    void stepWithDt(float dt, int frames = 1);

    // Touches at design points; ids let several fingers be down at once.
    void press(const Vec2& designPoint, intptr_t id = 0);
    void move(const Vec2& designPoint, intptr_t id = 0);
    void release(const Vec2& designPoint, intptr_t id = 0);
    void cancel(const Vec2& designPoint, intptr_t id = 0);
    // Press and release at one point, with a frame between them.
    void tap(const Vec2& designPoint, intptr_t id = 0);

    // Frame pixels (origin top-left, as hosts report touches) of a design point.
    Vec2 designToFramePixels(const Vec2& designPoint) const;

    GLView& view() { return *view_; }
    NullRenderBackend& backend() { return *backend_; }
    // The draw calls of the last frame.
    const std::vector<NullRenderBackend::DrawCall>& drawCalls() const {
        return backend_->drawCalls();
    }

private:
    void sendTouch(int phase, const Vec2& designPoint, intptr_t id);

    GLView* view_ = nullptr;
    NullRenderBackend* backend_ = nullptr;  // owned by the renderer
};

}  // namespace testing
}  // namespace engine

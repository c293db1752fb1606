/*
 * Drives a real Director without a window or GPU, so that tests can advance frames by hand and
 * send touches. The constructor resets the director, installs a null backend and attaches a view;
 * the destructor resets it again. Scenes and frames go through Director::mainLoop(), while touches
 * are turned from design points into frame pixels and enter through the view's own handlers. The
 * director is global state, so two harnesses can't overlap.
 */
#include "engine/testing/EngineHarness.h"

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace testing {

namespace {
// Unscoped, so the values convert to the int that sendTouch() takes.
enum Phase { kBegan, kMoved, kEnded, kCancelled };
}

EngineHarness::EngineHarness(Size frameSize, Size designSize, ResolutionPolicy policy) {
    Director::reset();
    Director& director = Director::getInstance();
    auto backend = std::make_unique<NullRenderBackend>();
    // Taken before ownership moves to the renderer; the pointer is good only as long as the
    // renderer keeps this backend.
    backend_ = backend.get();
    director.getRenderer().setBackend(std::move(backend));
    view_ = GLView::createWithRect("harness", Rect{0.f, 0.f, frameSize.width, frameSize.height});
    // The harness's own reference, given back in the destructor.
    view_->retain();
    director.setOpenGLView(view_);
    view_->setDesignResolutionSize(designSize.width, designSize.height, policy);
}

EngineHarness::~EngineHarness() {
    view_->release();
    Director::reset();
    // This setting is static and would otherwise carry over from one harness to the next.
    GLView::setMultiTouchEnabled(true);
}

void EngineHarness::runScene(Scene* scene) {
    Director& director = Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
    step();
}

void EngineHarness::step(int frames) {
    stepWithDt(kFrameDt, frames);
}

void EngineHarness::stepWithDt(float dt, int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance().mainLoop(dt);
    }
}

// Scales, shifts by the viewport origin, then flips y. With scale 2, origin (0, 0) and a frame 720
// high, (100, 200) becomes (200, 320).
Vec2 EngineHarness::designToFramePixels(const Vec2& p) const {
    Rect viewport = view_->getViewPortRect();
    Size frame = view_->getFrameSize();
    float x = p.x * view_->getScaleX() + viewport.origin.x;
    float yUp = p.y * view_->getScaleY() + viewport.origin.y;
    return {x, frame.height - yUp};
}

void EngineHarness::sendTouch(int phase, const Vec2& designPoint, intptr_t id) {
    Vec2 pixels = designToFramePixels(designPoint);
    intptr_t ids[1] = {id};
    float xs[1] = {pixels.x};
    float ys[1] = {pixels.y};
    switch (phase) {
        case kBegan:
            view_->handleTouchesBegin(1, ids, xs, ys);
            break;
        case kMoved:
            view_->handleTouchesMove(1, ids, xs, ys);
            break;
        case kEnded:
            view_->handleTouchesEnd(1, ids, xs, ys);
            break;
        // kCancelled lands here, as would any value outside the enum.
        default:
            view_->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}

void EngineHarness::press(const Vec2& p, intptr_t id) {
    sendTouch(kBegan, p, id);
}
void EngineHarness::move(const Vec2& p, intptr_t id) {
    sendTouch(kMoved, p, id);
}
void EngineHarness::release(const Vec2& p, intptr_t id) {
    sendTouch(kEnded, p, id);
}
void EngineHarness::cancel(const Vec2& p, intptr_t id) {
    sendTouch(kCancelled, p, id);
}

// No frame runs after the release, so a caller waiting for an effect that needs one must step
// again.
void EngineHarness::tap(const Vec2& p, intptr_t id) {
    press(p, id);
    step();
    release(p, id);
}

}  // namespace testing
}  // namespace engine

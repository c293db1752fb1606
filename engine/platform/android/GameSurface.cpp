/*
 * Maps the host's surface, activity and touch callbacks onto the shared Director and one
 * Application. surfaceCreated must come before surfaceChanged, which makes the GL view and
 * launches the game; drawFrame then steps the director with a clamped time step. The resumed and
 * focused flags meet in updateForeground, which compares them with the application's own
 * background state, so a repeated callback changes nothing. While application_ is null, frames and
 * touches do nothing.
 */
#include "engine/platform/android/GameSurface.h"

#include <algorithm>
#include <cstdio>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/android/MotionEventTouches.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

GameSurface::GameSurface(ApplicationFactory makeApplication, BackendFactory makeBackend)
    : makeApplication_(std::move(makeApplication)), makeBackend_(std::move(makeBackend)) {}

GameSurface::~GameSurface() {
    if (!hasBackend_) {
        return;
    }
    // The game's objects go first; the director's reset then frees the GL objects through
    // the back end, which needs the context still current.
    application_.reset();
    Director::reset();
}

void GameSurface::surfaceCreated() {
    Director& director = Director::getInstance();
    if (!hasBackend_) {
        director.getRenderer().setBackend(makeBackend_());
        hasBackend_ = true;
    } else {
        director.onContextRecreated();
    }
    hasContext_ = true;
    // The time since the last frame includes the wait for this surface, so the next frame takes
    // kFirstFrameDt instead.
    resetClock_ = true;
}

void GameSurface::surfaceChanged(int width, int height) {
    if (!hasContext_ || width <= 0 || height <= 0) {
        return;
    }
    Director& director = Director::getInstance();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // With a view in place only its size changes, so a later resize does not launch a second
    // application.
    if (GLView* view = director.getOpenGLView()) {
        view->setFrameSize(w, h);
        return;
    }
    // The view is installed before makeApplication_ runs, so the game can already find it while
    // launching.
    director.setOpenGLView(GLView::createWithRect("zorblix", Rect{0, 0, w, h}));
    if (launchFailed_) {
        return;
    }
    application_ = makeApplication_();
    if (!application_ || !application_->finishLaunching()) {
        std::fprintf(stderr, "GameSurface: the game did not start\n");
        application_.reset();
        launchFailed_ = true;
        return;
    }
    // Paused or unfocused while the surface was being made: the game starts behind.
    if (!inFront()) {
        application_->enterBackground();
    }
}

bool GameSurface::drawFrame(double nowSeconds) {
    Director& director = Director::getInstance();
    if (!application_ || application_->isInBackground() || director.hasEnded()) {
        // Still true before the launch and in the background, so the host keeps the app open.
        return !director.hasEnded();
    }
    float dt = kFirstFrameDt;
    if (!resetClock_) {
        // A gap of 0.5 s is cut to 1/15 s, and a clock that steps back gives 0.
        dt = std::clamp(static_cast<float>(nowSeconds - lastFrame_), 0.f, kMaxFrameDt);
    }
    resetClock_ = false;
    lastFrame_ = nowSeconds;
    director.mainLoop(dt);
    return !director.hasEnded();
}

void GameSurface::setResumed(bool resumed) {
    resumed_ = resumed;
    updateForeground();
}

void GameSurface::setFocused(bool focused) {
    focused_ = focused;
    updateForeground();
}

void GameSurface::updateForeground() {
    if (!application_) {
        return;
    }
    // Pausing and then losing focus enters the background once; the return waits until both flags
    // are true again.
    if (!inFront() && !application_->isInBackground()) {
        // A finger down when the game leaves would otherwise stay down for ever.
        if (GLView* view = Director::getInstance().getOpenGLView()) {
            view->cancelAllTouches();
        }
        application_->enterBackground();
    } else if (inFront() && application_->isInBackground()) {
        resetClock_ = true;  // the time spent behind is not a frame
        application_->enterForeground();
    }
}

void GameSurface::touch(int actionMasked, int actionIndex, int pointerCount, const int ids[],
                        const float xs[], const float ys[]) {
    if (!application_ || application_->isInBackground()) {
        return;
    }
    if (GLView* view = Director::getInstance().getOpenGLView()) {
        MotionEventTouches::dispatch(*view, actionMasked, actionIndex, pointerCount, ids, xs, ys);
    }
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>

namespace engine {

class Application;
class RenderBackend;

// Runs the game on a GL surface that the host's GL thread owns (Android's GLSurfaceView):
// turns the surface's callbacks, the activity's pause, resume and focus changes, and the
// view's touches into the engine's life cycle, always in the one order the game expects:
// the first surface installs the renderer; the first size creates the GL view and launches
// the application; a later surface means the context was lost and is rebuilt; background and
// foreground are reported once per change; frames run only while launched and in front.
// Everything here is called on the GL thread.
class GameSurface {
public:
    using ApplicationFactory = std::function<std::unique_ptr<Application>()>;
    using BackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

    // Longest step one frame may take: a stall never makes the game jump further.
    static constexpr float kMaxFrameDt = 1.f / 15.f;
    static constexpr float kFirstFrameDt = 1.f / 60.f;

    GameSurface(ApplicationFactory makeApplication, BackendFactory makeBackend);
    // Tears the game down (application, then director) while the context is still current.
    ~GameSurface();
    GameSurface(const GameSurface&) = delete;
    GameSurface& operator=(const GameSurface&) = delete;

    // A new GL context is current: the first one gets the renderer's back end, a later one
    // means the old context (and every texture and program in it) is gone.
    void surfaceCreated();
    // The surface's size in pixels. The first size after a context launches the game.
    void surfaceChanged(int width, int height);
    // One frame at `nowSeconds` of a monotonic clock; does nothing before the launch and
    // while the game is in the background. False once the game has ended its director: the
    // host closes the app then.
    bool drawFrame(double nowSeconds);
    // The activity's onPause / onResume and its window's focus. The game is in front only
    // while resumed and focused.
    void setResumed(bool resumed);
    void setFocused(bool focused);
    // One MotionEvent (MotionEventTouches); dropped before the launch and in the background.
    void touch(int actionMasked, int actionIndex, int pointerCount, const int ids[],
               const float xs[], const float ys[]);

    bool isLaunched() const { return application_ != nullptr; }
    // False when the application refused to start (its resources are missing).
    bool launchFailed() const { return launchFailed_; }

private:
    void updateForeground();
    bool inFront() const { return resumed_ && focused_; }

    ApplicationFactory makeApplication_;
    BackendFactory makeBackend_;
    std::unique_ptr<Application> application_;
    bool hasBackend_ = false;
    bool hasContext_ = false;
    bool launchFailed_ = false;
    bool resumed_ = true;
    bool focused_ = true;
    bool resetClock_ = true;
    double lastFrame_ = 0.0;
};

}  // namespace engine

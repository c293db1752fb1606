// The life cycle of the game on an Android GL surface, driven the way GLSurfaceView and the
// activity drive it: surface created, sized, drawn; paused, unfocused, resumed; the context
// lost and made again; touches at every stage. A recording application stands in for the
// game, the null renderer for GLES2.
#include "engine/platform/android/GameSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AndroidTouchLog.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/platform/android/MotionEventTouches.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::vector<std::string> gJournal;

// The game as the surface sees it: writes down its life-cycle calls and the custom events.
class RecordingApp : public Application {
public:
    explicit RecordingApp(bool starts) : starts_(starts) {}
    bool applicationDidFinishLaunching() override {
        const Size frame = Director::getInstance().getOpenGLView()->getFrameSize();
        gJournal.push_back("launch " + std::to_string(static_cast<int>(frame.width)) + "x" +
                           std::to_string(static_cast<int>(frame.height)));
        auto* dispatcher = Director::getInstance().getEventDispatcher();
        dispatcher->addCustomEventListener(EVENT_COME_TO_BACKGROUND,
                                           [](EventCustom*) { gJournal.push_back("event bg"); });
        dispatcher->addCustomEventListener(EVENT_COME_TO_FOREGROUND,
                                           [](EventCustom*) { gJournal.push_back("event fg"); });
        if (starts_) {
            Director::getInstance().runWithScene(Scene::create());
        }
        return starts_;
    }
    void applicationDidEnterBackground() override { gJournal.push_back("background"); }
    void applicationWillEnterForeground() override { gJournal.push_back("foreground"); }

private:
    bool starts_;
};

class GameSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        gJournal.clear();
        GLView::setMultiTouchEnabled(true);
    }
    void TearDown() override {
        surface_.reset();
        Director::reset();
    }

    GameSurface& make(bool starts = true) {
        surface_ = std::make_unique<GameSurface>(
            [starts] { return std::make_unique<RecordingApp>(starts); },
            [this] {
                auto backend = std::make_unique<NullRenderBackend>();
                backend_ = backend.get();
                ++backendsMade_;
                return backend;
            });
        return *surface_;
    }
    std::string journal() {
        std::string out;
        for (const std::string& line : gJournal) {
            out += (out.empty() ? "" : ", ") + line;
        }
        gJournal.clear();
        return out;
    }
    unsigned long long frames() const { return Director::getInstance().getTotalFrames(); }

    std::unique_ptr<GameSurface> surface_;
    NullRenderBackend* backend_ = nullptr;
    int backendsMade_ = 0;
};

TEST_F(GameSurfaceTest, LaunchesOnceOnTheFirstSizeAfterASurfaceAndDrawsOnlyThen) {
    GameSurface& s = make();
    s.drawFrame(1.0);
    s.surfaceChanged(1280, 720);  // no context yet: nothing can be made
    EXPECT_FALSE(s.isLaunched());
    s.surfaceCreated();
    EXPECT_EQ(backendsMade_, 1);
    s.drawFrame(1.0);
    EXPECT_EQ(frames(), 0u) << "no frame before the launch";
    s.surfaceChanged(1280, 720);
    EXPECT_EQ(journal(), "launch 1280x720");
    s.drawFrame(2.0);
    EXPECT_EQ(frames(), 1u);
    // Turned to the 20:9 shape: the frame follows, the game is not launched again.
    s.surfaceChanged(2340, 1080);
    EXPECT_EQ(journal(), "");
    const Size frame = Director::getInstance().getOpenGLView()->getFrameSize();
    EXPECT_EQ(frame.width, 2340.f);
    EXPECT_EQ(frame.height, 1080.f);
}

TEST_F(GameSurfaceTest, PauseFocusAndResumeGiveOneBackgroundAndOneForegroundInOrder) {
    GameSurface& s = make();
    s.surfaceCreated();
    s.surfaceChanged(1280, 720);
    journal();
    s.setResumed(false);
    s.setFocused(false);  // already behind: no second report
    EXPECT_EQ(journal(), "background, event bg");
    s.setResumed(true);  // resumed but a dialog still has the focus
    EXPECT_EQ(journal(), "");
    s.setFocused(true);
    EXPECT_EQ(journal(), "foreground, event fg");
    // A dialog over the running game is focus loss alone.
    s.setFocused(false);
    s.setFocused(true);
    EXPECT_EQ(journal(), "background, event bg, foreground, event fg");
}

TEST_F(GameSurfaceTest, FramesStopBehindAndTheTimeBehindIsNotOneFrame) {
    GameSurface& s = make();
    s.surfaceCreated();
    s.surfaceChanged(1280, 720);
    s.drawFrame(10.0);
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(), GameSurface::kFirstFrameDt);
    s.drawFrame(10.02);
    EXPECT_NEAR(Director::getInstance().getDeltaTime(), 0.02f, 1e-4f);
    s.drawFrame(11.02);  // a one-second stall
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(), GameSurface::kMaxFrameDt);
    s.setResumed(false);
    const auto before = frames();
    s.drawFrame(12.0);
    EXPECT_EQ(frames(), before) << "no frame in the background";
    s.setResumed(true);
    EXPECT_TRUE(s.drawFrame(300.0));  // minutes later
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(), GameSurface::kFirstFrameDt);
    // The game ends its director: that frame and every later one tell the host to close.
    Director::getInstance().end();
    EXPECT_FALSE(s.drawFrame(300.02));
    EXPECT_FALSE(s.drawFrame(300.04));
}

TEST_F(GameSurfaceTest, ALaterSurfaceRebuildsTheContextInsteadOfRelaunching) {
    GameSurface& s = make();
    s.surfaceCreated();
    s.surfaceChanged(1280, 720);
    journal();
    ASSERT_NE(backend_, nullptr);
    EXPECT_EQ(backend_->contextRecreations(), 0u);
    s.setResumed(false);
    s.surfaceCreated();  // the context was lost while paused
    s.surfaceChanged(1280, 720);
    s.setResumed(true);
    EXPECT_EQ(backendsMade_, 1);
    EXPECT_EQ(backend_->contextRecreations(), 1u);
    EXPECT_EQ(journal(), "background, event bg, foreground, event fg");
}

TEST_F(GameSurfaceTest, TouchesReachTheGameOnlyInFrontAndAFingerDownIsCancelledOnPause) {
    GameSurface& s = make();
    const int id[] = {4};
    const float x[] = {100.f};
    const float y[] = {620.f};
    s.touch(MotionEventTouches::kActionDown, 0, 1, id, x, y);  // before the launch: dropped
    s.surfaceCreated();
    s.surfaceChanged(1280, 720);
    AndroidTouchLog log;
    s.touch(MotionEventTouches::kActionDown, 0, 1, id, x, y);
    EXPECT_EQ(log.take(), "4:began@100,100");
    s.setResumed(false);
    EXPECT_EQ(log.take(), "4:cancelled@100,100");
    s.touch(MotionEventTouches::kActionUp, 0, 1, id, x, y);  // behind: dropped
    EXPECT_EQ(log.take(), "");
}

TEST_F(GameSurfaceTest, PausedBeforeTheFirstSizeStartsBehindAndAFailedLaunchDrawsNothing) {
    GameSurface& s = make();
    s.setResumed(false);
    s.surfaceCreated();
    s.surfaceChanged(1280, 720);
    EXPECT_EQ(journal(), "launch 1280x720, background, event bg");
    s.setResumed(true);
    EXPECT_EQ(journal(), "foreground, event fg");

    surface_.reset();
    Director::reset();
    GameSurface& failing = make(false);
    failing.surfaceCreated();
    failing.surfaceChanged(1280, 720);
    failing.surfaceChanged(1280, 720);
    EXPECT_TRUE(failing.launchFailed());
    EXPECT_EQ(journal(), "launch 1280x720") << "tried once";
    failing.drawFrame(1.0);
    EXPECT_EQ(frames(), 0u);
}

}  // namespace
}  // namespace engine

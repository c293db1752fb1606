/*
 * Runs the engine sample for a set number of frames and presses its two buttons at frames worked
 * out beforehand. Each pass may tap, runs one frame, and then compares the running scene with the
 * one seen last to log and count changes. The application object lives inside the run: it is
 * created after GameRun opens and released before the run is closed, on the failure path as well.
 */
#include "SampleCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "Taps.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "samples/SampleApplication.h"
#include "samples/SampleScene.h"
#include "samples/SecondScene.h"

namespace {

using namespace engine;

// At this step kBackTapDelay is one second: 36 frames for the slide and 24 to look at the second
// scene.
constexpr float kFrameDt = 1.f / 60.f;
// Frames between the PLAY tap and the BACK tap: the 0.6 s slide plus a moment to look.
constexpr int kBackTapDelay = 60;
// BACK is tapped only when this many frames of the main scene are left to see afterwards.
constexpr int kFramesAfterBack = 24;

// Names a scene for the log; a scene without a name is taken to be a transition between two
// others.
std::string sceneLabel(Scene* scene) {
    if (!scene) {
        return "<none>";
    }
    return scene->getName().empty() ? "<transition>" : scene->getName();
}

}  // namespace

int runSample(const HeadlessOptions& options) {
    std::unique_ptr<GameRun> run = GameRun::openFor("sample", options, !options.screenshot.empty());
    if (!run) {
        return 1;
    }
    Director& director = run->director();
    GLView* view = run->view();

    auto app = std::make_unique<sample::SampleApplication>();
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "the sample did not start: %s\n", app->getError().c_str());
        app.reset();
        run->close();
        return 1;
    }
    std::printf("zorblix_headless: the sample, %d frames at 1/60 s, frame %dx%d, %s\n",
                options.frames, options.width, options.height, run->description().c_str());

    // With 240 frames PLAY falls on 120 and BACK on 180, and 180 + 24 fits. With 150 they would be
    // 75 and 135, but 135 + 24 is past the end, so BACK is left out. The shortest run that taps
    // BACK has 167 frames.
    const int playFrame = options.frames / 2;
    const int backFrame = playFrame + kBackTapDelay;
    const bool tapBack = backFrame + kFramesAfterBack <= options.frames;
    int sceneChanges = 0;
    Scene* lastScene = nullptr;
    for (int frame = 1; frame <= options.frames; ++frame) {
        Scene* running = director.getRunningScene();
        if (frame == playFrame) {
            // The cast guards the tap: if another scene is running on this frame, nothing is
            // pressed and nothing is logged.
            if (auto* main = dynamic_cast<sample::SampleScene*>(running)) {
                tapAt(view, worldCentre(main->getPlayButton()));
                std::printf("frame %d: tapped PLAY\n", frame);
            }
        } else if (tapBack && frame == backFrame) {
            if (auto* second = dynamic_cast<sample::SecondScene*>(running)) {
                tapAt(view, worldCentre(second->getBackButton()));
                std::printf("frame %d: tapped BACK\n", frame);
            }
        }
        director.mainLoop(kFrameDt);
        // Read again because the frame just run may have switched scenes.
        running = director.getRunningScene();
        if (running != lastScene) {
            // The first scene to appear is logged but not counted. A transition that becomes the
            // running scene counts as a change of its own.
            if (lastScene) {
                ++sceneChanges;
            }
            std::printf("frame %d: running scene %s (stack depth %zu)\n", frame,
                        sceneLabel(running).c_str(), director.sceneStack().size());
            lastScene = running;
        }
    }

    Renderer& renderer = director.getRenderer();
    int status = 0;
    if (!options.screenshot.empty() && !run->saveLastFrame(options.screenshot)) {
        status = 1;
    }
    std::printf(
        "ran %d frames; %d scene changes; last frame: scene %s, %zu quads in %zu draw calls\n",
        options.frames, sceneChanges, sceneLabel(director.getRunningScene()).c_str(),
        renderer.getQuadsLastFrame(), renderer.getDrawCallsLastFrame());

    app.reset();
    run->close();
    return status;
}

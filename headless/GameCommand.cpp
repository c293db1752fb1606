/*
 * Runs the game without input for a set number of frames and turns the outcome into a process
 * status. A GameRun supplies the director and renderer, AppDelegate starts the game on them, and
 * the loop then steps the director by hand. Without a run it returns at once; later failures only
 * set the status, so the teardown still happens.
 */
#include "GameCommand.h"

#include <cstdio>
#include <memory>
#include <string>

#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "qvos/ui/QvScene.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;

// A null scene, or one that is not a QvScene, gives "<transition>".
const char* sceneName(Scene* scene) {
    auto* qv = dynamic_cast<QvScene*>(scene);
    return qv ? qv->getSceneName() : "<transition>";
}

}  // namespace

int runGame(const HeadlessOptions& options) {
    std::unique_ptr<GameRun> run = GameRun::openFor("game", options, !options.screenshot.empty());
    if (!run) {
        return 1;
    }
    Director& director = run->director();
    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "the game did not start (are the resources in %s?)\n",
                     options.resources.c_str());
        status = 1;
    } else {
        std::printf("zorblix_headless: the game, %d frames at 1/60 s, frame %dx%d, %s\n",
                    options.frames, options.width, options.height, run->description().c_str());
        for (int frame = 1; frame <= options.frames; ++frame) {
            director.mainLoop(kFrameDt);
        }
        Renderer& renderer = director.getRenderer();
        if (!options.screenshot.empty() && !run->saveLastFrame(options.screenshot)) {
            status = 1;
        }
        std::printf("ran %d frames; last frame: scene %s, %zu quads in %zu draw calls\n",
                    options.frames, sceneName(director.getRunningScene()),
                    renderer.getQuadsLastFrame(), renderer.getDrawCallsLastFrame());
    }
    // The app goes first, while the director and the host are still there; close() takes both
    // down.
    app.reset();
    run->close();
    return status;
}

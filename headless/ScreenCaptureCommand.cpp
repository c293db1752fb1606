/*
 * Captures one screen of the game from options that are already parsed. The name is looked up
 * first, so a wrong one costs no run and returns 2 with the list of screens. The game is then
 * launched, the table entry's show() brings the screen up, and the picture is taken after
 * options.frames further frames.
 */
#include "ScreenCaptureCommand.h"

#include "CaptureScreens.h"
#include "GameRun.h"
#include "HeadlessCommandLine.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"

namespace {

using namespace engine;

// Game time per frame, used both for the settling frames and for those that show() asks for.
constexpr float kFrameDt = 1.f / 60.f;

}  // namespace

// Writes to stderr, which keeps the list apart from the result line on stdout.
void printCaptureScreens() {
    std::fprintf(stderr, "screens:\n");
    for (const CaptureScreen& screen : captureScreens()) {
        std::fprintf(stderr, "  %-12s %s\n", screen.name.c_str(), screen.what.c_str());
    }
}

int runScreenCapture(const HeadlessOptions& options) {
    // The pointer is kept and used again after the launch, so the table entry has to stay in place
    // throughout the run.
    const CaptureScreen* shown = findCaptureScreen(options.screen);
    if (!shown) {
        std::fprintf(stderr, "zorblix_headless: no screen \"%s\"\n", options.screen.c_str());
        printCaptureScreens();
        return 2;
    }
    // The screens are set up by writing the player's state, which a screen may save: the run
    // keeps a store of its own.
    std::unique_ptr<GameRun> run = GameRun::openFor("screen", options, true);
    if (!run) {
        return 1;
    }
    Director& director = run->director();

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    {
        if (!app->finishLaunching()) {
            std::fprintf(stderr, "screen capture: the game did not start\n");
            status = 1;
        } else {
            director.mainLoop(kFrameDt);
            // The callback lets the entry run frames in the middle of its setup; they are extra to
            // options.frames, which are counted from the moment show() returns.
            shown->show([&director](int frames) {
                for (int frame = 0; frame < frames; ++frame) {
                    director.mainLoop(kFrameDt);
                }
            });
            for (int frame = 0; frame < options.frames; ++frame) {
                director.mainLoop(kFrameDt);
            }
            auto* scene = dynamic_cast<QvScene*>(director.getRunningScene());
            Image image;
            // Saving is tried only once the pixels have been read; a failure of either leads to
            // status 1, after the normal teardown.
            if (director.getRenderer().readPixels(image) && image.saveToFile(options.out)) {
                std::printf("screen %s (scene %s) after %d frames, %dx%d: %s, %zu draw calls\n",
                            options.screen.c_str(), scene ? scene->getSceneName() : "<none>",
                            options.frames, options.width, options.height, options.out.c_str(),
                            director.getRenderer().getDrawCallsLastFrame());
            } else {
                std::fprintf(stderr, "screen capture: cannot write %s\n", options.out.c_str());
                status = 1;
            }
        }
    }
    // Released before run->close(), so the game ends inside the run it was started in.
    app.reset();
    run->close();
    return status;
}

/*
 * Starts the whole game through AppDelegate, brings up one screen from the capture table and
 * writes its last frame to a file. The command line is checked completely, screen name included,
 * before a run is opened. From then on frames run in three stages: one after launch, as many as
 * the screen's own setup asks for, and finally options.frames for the picture to settle. A refused
 * command line returns 2 and prints the list of screens; other failures return 1.
 */
#include "ScreenCapture.h"

#include "CaptureScreens.h"
#include "GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_safe_area.h"
#include "qvos/ui/qv_scene.h"

namespace {

using namespace engine;

// The game time of one frame, the same in all three stages, so the default 150 frames are 2.5 s.
constexpr float kFrameDt = 1.f / 60.f;

struct CaptureOptions {
    std::string screen;
    std::string out;
    std::string resources = ZORBLIX_RES_DIR;
    int frames = 150;
    int width = 1280;
    int height = 720;
    QvSafeInset inset;
};

// Fills options from the arguments and gives false at the first one that is unknown, lacks its
// value or is malformed. options may be partly filled by then, so it is used only after true.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--screen" && hasValue) {
            options.screen = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            const long frames = std::strtol(argv[++i], &end, 10);
            // The text must be a number to its end, so "150x" is refused, and an empty value gives
            // 0 and fails too. The range is checked while the value is still a long, before it is
            // narrowed to int.
            if (*end != '\0' || frames <= 0 || frames > 100000) {
                return false;
            }
            options.frames = static_cast<int>(frames);
        } else if (arg == "--safe-inset" && hasValue) {
            if (!qv_safeInsetParse(argv[++i], &options.inset)) {
                return false;
            }
        } else if (arg == "--size" && hasValue) {
            char tail = 0;
            // A third converted item means there is text after the height, so only a plain WxH
            // gives 2.
            if (std::sscanf(argv[++i], "%dx%d%c", &options.width, &options.height, &tail) != 2 ||
                options.width <= 0 || options.height <= 0 || options.width > 8192 ||
                options.height > 8192) {
                return false;
            }
        } else {
            return false;
        }
    }
    // Looked up here so that screenCaptureMain can use the result of the same lookup without a
    // null check.
    if (!findCaptureScreen(options.screen)) {
        return false;
    }
    // Done after the loop because --screen may come after other options: "shop" would give
    // screen-shop.png.
    if (options.out.empty()) {
        options.out = "screen-" + options.screen + ".png";
    }
    return true;
}

}  // namespace

int screenCaptureMain(int argc, char** argv) {
    CaptureOptions options;
    if (!parseCaptureOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --screen NAME [--out FILE.png] [--frames N] [--size WxH] "
                     "[--resources DIR] [--safe-inset L,T,R,B]\nscreens:\n",
                     argv[0]);
        for (const CaptureScreen& screen : captureScreens()) {
            std::fprintf(stderr, "  %-12s %s\n", screen.name.c_str(), screen.what.c_str());
        }
        return 2;
    }
    std::string error;
    // The screens are set up by writing the player's state, which a screen may save: the run
    // keeps a store of its own.
    std::unique_ptr<GameRun> run =
        GameRun::open("screen", options.width, options.height, options.resources, &error);
    if (!run) {
        std::fprintf(stderr, "screen capture: no headless EGL context: %s\n", error.c_str());
        return 1;
    }
    // Set before the game launches, so the screens are laid out with the inset already known.
    // Without --safe-inset this is the default value of the struct.
    qv_safeInsetSet(options.inset);
    Director& director = run->director();

    int status = 0;
    auto app = std::make_unique<AppDelegate>();
    {
        if (!app->finishLaunching()) {
            std::fprintf(stderr, "screen capture: the game did not start\n");
            status = 1;
        } else {
            // One frame runs before the screen is set up, so show() works on a game that is
            // already going.
            director.mainLoop(kFrameDt);
            // show() receives a way to run frames itself, for a screen that takes several steps to
            // reach. Those frames come on top of options.frames and are not in the printed count.
            // The lambda holds director by reference, which stays valid as the run outlives the
            // call.
            findCaptureScreen(options.screen)->show([&director](int frames) {
                for (int frame = 0; frame < frames; ++frame) {
                    director.mainLoop(kFrameDt);
                }
            });
            for (int frame = 0; frame < options.frames; ++frame) {
                director.mainLoop(kFrameDt);
            }
            // May be null when the running scene is of another type; it serves only for the name
            // in the message, so the picture is saved either way.
            auto* scene = dynamic_cast<QvScene*>(director.getRunningScene());
            Image image;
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
    // The game is taken down while the run it was started in is still open; closing comes last.
    app.reset();
    run->close();
    return status;
}

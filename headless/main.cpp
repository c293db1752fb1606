// Headless host: runs the engine sample for a fixed number of frames at dt = 1/60 s, on a
// headless EGL pbuffer with the GLES2 back end (Mesa llvmpipe when there is no GPU) or, with
// --null, on the null back end with a software preview of the last frame. Like a player it
// taps the sample's PLAY button halfway through (a slide transition to the second scene) and,
// when the run is long enough, BACK later on. It can save the last frame as a PNG and prints
// what it ran. With --board-check it runs the round board's layout check instead
// (BoardCheck.h); with --screen it takes a screenshot of a menu screen (ScreenCapture.h);
// with --round it plays a round of the game (RoundPreview.h); with --autoplay a bot plays
// the whole game (Autoplay.h); with --replay it plays a recorded round back (ReplayCommand.h);
// with --balance the bot plays a range of levels for the balance report (BalanceCommand.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "BalanceCommand.h"
#include "BoardCheck.h"
#include "PreviewRenderBackend.h"
#include "ReplayCommand.h"
#include "RoundPreview.h"
#include "ScreenCapture.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "samples/SampleApplication.h"
#include "samples/SampleScene.h"
#include "samples/SecondScene.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// Frames between the PLAY tap and the BACK tap: the 0.6 s slide plus a moment to look.
constexpr int kBackTapDelay = 60;
// BACK is tapped only when this many frames of the main scene are left to see afterwards.
constexpr int kFramesAfterBack = 24;

struct Options {
    int frames = 120;
    int width = 1280;
    int height = 720;
    bool null = false;
    std::string screenshot;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            long frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames <= 0 || frames > 1000000) {
                return false;
            }
            options.frames = static_cast<int>(frames);
        } else if (arg == "--size" && i + 1 < argc) {
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &options.width, &options.height, &tail) != 2 ||
                options.width <= 0 || options.height <= 0 || options.width > 8192 ||
                options.height > 8192) {
                return false;
            }
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--null") {
            options.null = true;
        } else {
            return false;
        }
    }
    return true;
}

// One tap (down and up in the same frame) on the centre of `node`, reported in frame pixels
// with y down, as a host's window system would.
void tap(GLView* view, Node* node) {
    const Size& size = node->getContentSize();
    Vec2 world = node->getNodeToWorldTransform().apply(Vec2{size.width / 2.f, size.height / 2.f});
    Vec2 pixels = view->convertDesignToPixels(world);
    const intptr_t id = 0;
    const float x = pixels.x;
    const float y = view->getFrameSize().height - pixels.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

std::string sceneLabel(Scene* scene) {
    if (!scene) {
        return "<none>";
    }
    return scene->getName().empty() ? "<transition>" : scene->getName();
}

}  // namespace

int main(int argc, char** argv) {
    installCrashReport("zorblix_headless");
    // Callers log both streams to one file: line by line, what was printed before a crash
    // stays in the log and in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc >= 2 && std::strcmp(argv[1], "--board-check") == 0) {
        return boardCheckMain(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--round") == 0) {
        return roundPreviewMain(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--autoplay") == 0) {
        return autoplayMain(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--balance") == 0) {
        return balanceMain(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--replay") == 0) {
        return replayMain(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--screen") == 0) {
        return screenCaptureMain(argc, argv);
    }
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--frames N] [--size WxH] [--screenshot FILE.png] [--null]\n",
                     argv[0]);
        return 2;
    }

    std::unique_ptr<HeadlessEGLContext> egl;
    std::string backendDescription;
    if (!options.null) {
        std::string error;
        egl = HeadlessEGLContext::create(options.width, options.height, &error);
        if (!egl) {
            std::fprintf(stderr, "no headless EGL context: %s (use --null to run without GL)\n",
                         error.c_str());
            return 1;
        }
        backendDescription = "gles2 on EGL, " + egl->getDescription();
    } else {
        backendDescription = "null renderer with a software preview";
    }

    Director& director = Director::getInstance();
    GLView* view = GLView::createWithRect(
        "zorblix_headless",
        Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
    director.setOpenGLView(view);
    PreviewRenderBackend* preview = nullptr;
    if (egl) {
        director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
    } else {
        auto backend = std::make_unique<PreviewRenderBackend>();
        backend->setRecordQuads(false);
        preview = backend.get();
        director.getRenderer().setBackend(std::move(backend));
    }

    auto app = std::make_unique<sample::SampleApplication>();
    if (!app->finishLaunching()) {
        std::fprintf(stderr, "the sample did not start: %s\n", app->getError().c_str());
        app.reset();
        Director::reset();
        return 1;
    }
    std::printf("zorblix_headless: %d frames at 1/60 s, frame %dx%d, %s\n", options.frames,
                options.width, options.height, backendDescription.c_str());

    const int playFrame = options.frames / 2;
    const int backFrame = playFrame + kBackTapDelay;
    const bool tapBack = backFrame + kFramesAfterBack <= options.frames;
    int sceneChanges = 0;
    std::vector<std::string> sceneLog;
    Scene* lastScene = nullptr;
    for (int frame = 1; frame <= options.frames; ++frame) {
        Scene* running = director.getRunningScene();
        if (frame == playFrame) {
            if (auto* main = dynamic_cast<sample::SampleScene*>(running)) {
                tap(view, main->getPlayButton());
                std::printf("frame %d: tapped PLAY\n", frame);
            }
        } else if (tapBack && frame == backFrame) {
            if (auto* second = dynamic_cast<sample::SecondScene*>(running)) {
                tap(view, second->getBackButton());
                std::printf("frame %d: tapped BACK\n", frame);
            }
        }
        if (preview && frame == options.frames) {
            preview->setCapture(true);
        }
        director.mainLoop(kFrameDt);
        running = director.getRunningScene();
        if (running != lastScene) {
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
    if (!options.screenshot.empty()) {
        Image image;
        if (renderer.readPixels(image) && image.saveToFile(options.screenshot)) {
            std::printf("screenshot of frame %d written to %s (%dx%d)\n", options.frames,
                        options.screenshot.c_str(), image.getWidth(), image.getHeight());
        } else {
            std::fprintf(stderr, "cannot write the screenshot %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    std::printf(
        "ran %d frames; %d scene changes; last frame: scene %s, %zu quads in %zu draw calls\n",
        options.frames, sceneChanges, sceneLabel(director.getRunningScene()).c_str(),
        renderer.getQuadsLastFrame(), renderer.getDrawCallsLastFrame());

    app.reset();
    Director::reset();
    egl.reset();
    return status;
}

// Desktop host: the game (or, with --sample, the engine sample) in an SDL2 window with an
// OpenGL ES 2.0 context (Mesa on X11 or Wayland). The game reads the packed resources this
// build writes unless --resources names another folder; it talks to no server but the one its
// settings name. The mouse is a single touch, touch screens give real multi-touch, resizing
// re-fits the design resolution, minimising or losing focus sends the app to the background,
// and sound goes through SDL2_mixer. The window is the GL view's window frame, so the
// framework's window operations title, size and centre it: F2 switches the zoom that fits a
// tall frame on a small desktop, F3 turns the window between landscape and portrait. Two
// development aids: F4 turns the rect hints on and off (a click then logs which code made the
// node under it), F5 shows or hides the scan line grid. The framework's dialogs are drawn over
// the game (MessageBoxOverlay.h), printed, and answered with a click on their buttons or with Y
// or N (DesktopDialogs.h). --safe-inset L,T,R,B keeps every touchable out of a cut-out along
// the frame's edges (frame pixels), as a notched phone needs.
//
// Timing: interactive runs advance the game by the measured time between frames, clamped to
// kMaxFrameDt so a stall (a dragged window, a debugger) never makes the game jump; runs with
// --frames advance by exactly 1/60 s per frame, so they are as repeatable as the headless
// host; so do runs with --record FILE, which writes every round played into a round file
// (RoundRecorder) that the headless host replays. Frames are paced by vsync when the driver
// honours it; otherwise (or when swaps come back far faster than a display refresh, as under
// Xvfb) the host sleeps to a steady 60 fps. A frame that would draw exactly what is on screen
// already is neither drawn nor presented, and the host sleeps out its time instead: a still
// screen costs almost nothing.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "DesktopCommandLine.h"
#include "DesktopDialogs.h"
#include "InputBridge.h"
#include "MessageBoxOverlay.h"
#include "SdlWindowFrame.h"
#include "Window.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/audio/SdlMixerAudioBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "game/app/AppDelegate.h"
#include "game/replay/RoundRecorder.h"
#include "game/screens/PageHelp.h"
#include "hosts/common/QvDesktopHost.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "samples/SampleApplication.h"

namespace {

using namespace engine;

constexpr double kTargetFrameSeconds = 1.0 / 60.0;
constexpr float kFixedDt = 1.f / 60.f;
constexpr float kMaxFrameDt = 1.f / 15.f;
// Swaps that return faster than this on average mean vsync is not blocking.
constexpr double kVsyncSuspiciousSeconds = 0.008;
constexpr int kVsyncProbeFrames = 30;

double now(Uint64 frequency) {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
}

}  // namespace

int main(int argc, char** argv) {
    installCrashReport("zorblix");
    DesktopOptions options;
    std::string error;
    if (!parseDesktopCommandLine(argc, argv, &options, &error)) {
        std::fprintf(stderr, "zorblix: %s\n%s", error.c_str(), desktopUsage(argv[0]).c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        Window window;
        if (!window.open(&error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        int displayIndex = SDL_GetWindowDisplayIndex(window.get());
        float ddpi = 0.f;
        if (displayIndex >= 0 && SDL_GetDisplayDPI(displayIndex, &ddpi, nullptr, nullptr) == 0) {
            Device::setDPI(static_cast<int>(ddpi + 0.5f));
        }

        // The context is current: only now may the GL back end be installed.
        Director& director = Director::getInstance();
        int pw = 0, ph = 0;
        window.drawableSize(&pw, &ph);
        GLView* view = GLView::createWithRect(
            "zorblix", Rect{0, 0, static_cast<float>(pw), static_cast<float>(ph)});
        director.setOpenGLView(view);
        SdlWindowFrame windowFrame(window);
        view->setWindowFrame(&windowFrame);
        qv_frameSetTitle("Zorblix");
        director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
        // A frame that would draw exactly what is on screen already is neither drawn nor
        // presented: a still screen costs the update and the comparison only.
        director.getRenderer().setSkipUnchangedFrames(true);
        AudioEngine::getInstance()->setBackend(SdlMixerAudioBackend::openOrNull());

        // The framework's host services, with the dialogs drawn and answered in this window;
        // installed before the game starts and kept until the director is gone.
        QvDesktopHost host;
        DesktopDialogs dialogs;
        dialogs.installIn(host);
        MessageBoxOverlay::install(host, dialogs);
        qv_hostSet(&host);

        std::unique_ptr<Application> app;
        std::string startError;
        if (options.sample) {
            auto sampleApp = std::make_unique<sample::SampleApplication>();
            if (!sampleApp->finishLaunching()) {
                startError = "the sample did not start: " + sampleApp->getError();
            }
            app = std::move(sampleApp);
        } else {
            FileUtils::getInstance()->setSearchPaths({options.resources + "/"});
            qv_safeInsetSet(options.inset);
            app = std::make_unique<AppDelegate>();
            if (!app->finishLaunching()) {
                startError =
                    "the game did not start (are the resources in " + options.resources + "?)";
            } else if (options.help) {
                qv_sceneReplace(PageHelp::createScene(), true);
            }
        }
        if (!startError.empty()) {
            std::fprintf(stderr, "%s\n", startError.c_str());
            status = 1;
        } else {
            std::printf("zorblix: %dx%d pixels, %s, vsync %s, %d dpi\n", pw, ph,
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        window.hasVsync() ? "on" : "off", Device::getDPI());
            InputBridge input(window, view, *app, dialogs);
            // A recorded round replays frame by frame at 1/60 s, so it is played at that step.
            std::unique_ptr<RoundRecorder> recorder;
            if (!options.record.empty() && !options.sample) {
                recorder = std::make_unique<RoundRecorder>(options.record);
                RoundWatcher::set(recorder.get());
            }
            const Uint64 frequency = SDL_GetPerformanceFrequency();
            bool pace = !window.hasVsync();
            double last = now(frequency);
            double probeStart = last;
            int frame = 0;
            bool running = true;
            while (running && !director.hasEnded()) {
                SDL_Event event;
                if (input.isMinimised() && options.frames == 0) {
                    // Nothing is seen: sleep in the event queue instead of drawing.
                    if (SDL_WaitEventTimeout(&event, 100) && !input.handle(event)) {
                        break;
                    }
                    last = now(frequency);
                    continue;
                }
                while (SDL_PollEvent(&event)) {
                    if (event.type == SDL_WINDOWEVENT &&
                        (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SHOWN ||
                         event.window.event == SDL_WINDOWEVENT_RESTORED)) {
                        // What the window showed may be gone: present the next frame anyway.
                        director.getRenderer().requestDraw();
                    }
                    if (event.type == SDL_RENDER_DEVICE_RESET) {
                        options.loseContextAt = frame + 1;
                    } else if (!input.handle(event)) {
                        running = false;
                    }
                }
                if (!running) {
                    break;
                }
                ++frame;
                if (frame == options.loseContextAt) {
                    if (!window.createContext(&error)) {
                        std::fprintf(stderr, "%s\n", error.c_str());
                        status = 1;
                        break;
                    }
                    director.onContextRecreated();
                    std::printf("frame %d: GL context recreated\n", frame);
                }
                double t = now(frequency);
                float dt = options.frames > 0 || recorder
                               ? kFixedDt
                               : std::clamp(static_cast<float>(t - last), 0.f, kMaxFrameDt);
                dialogs.update(dt);
                if (frame == options.freezeAt) {
                    director.pause();  // a still screen: the director draws but nothing moves
                }
                const bool readBack = frame == options.frames && !options.screenshot.empty();
                if (readBack) {
                    director.getRenderer().requestDraw();
                }
                director.mainLoop(dt);
                if (readBack) {
                    Image image;
                    if (director.getRenderer().readPixels(image) &&
                        image.saveToFile(options.screenshot)) {
                        std::printf("screenshot written to %s (%dx%d)\n",
                                    options.screenshot.c_str(), image.getWidth(),
                                    image.getHeight());
                    } else {
                        std::fprintf(stderr, "cannot write the screenshot %s\n",
                                     options.screenshot.c_str());
                        status = 1;
                    }
                }
                const bool skipped = director.getRenderer().wasLastFrameSkipped();
                if (!skipped) {
                    window.swap();
                }
                if (!pace && frame == kVsyncProbeFrames &&
                    (now(frequency) - probeStart) / kVsyncProbeFrames < kVsyncSuspiciousSeconds) {
                    pace = true;  // swaps do not wait for the display: vsync is not in effect
                }
                // Without a swap nothing waits for the display: sleep out the frame instead.
                if (pace || skipped) {
                    double wait = t + kTargetFrameSeconds - now(frequency);
                    if (wait > 0.0) {
                        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
                    }
                }
                last = t;
                if (options.frames > 0 && frame >= options.frames) {
                    break;
                }
            }
            if (recorder) {
                std::printf("%d round(s) recorded%s%s\n", recorder->written(),
                            recorder->written() > 0 ? ", the last in " : "",
                            recorder->lastFile().c_str());
                if (!recorder->error().empty()) {
                    std::fprintf(stderr, "%s\n", recorder->error().c_str());
                }
                recorder.reset();
            }
            Renderer& renderer = director.getRenderer();
            std::printf(
                "ran %d frames (%zu unchanged, not drawn); last frame drew %zu quads in %zu draw "
                "calls\n",
                frame, renderer.getSkippedFrameCount(), renderer.getQuadsLastFrame(),
                renderer.getDrawCallsLastFrame());
        }
        view->setWindowFrame(nullptr);
        // The GL back end goes with the director, so the context must still be current.
        app.reset();
        Director::reset();
        AudioEngine::destroyInstance();
        qv_hostSet(nullptr);
    }
    SDL_Quit();
    return status;
}

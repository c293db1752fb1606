// Desktop host: the game (or, with --sample, the engine sample) in an SDL2 window with an
// OpenGL ES 2.0 context (Mesa on X11 or Wayland). The game reads the packed resources this
// build writes unless --resources names another folder; it talks to no server but the one its
// settings name. The mouse is a single touch, touch screens give real multi-touch, resizing
// re-fits the design resolution, minimising or losing focus sends the app to the background,
// and sound goes through SDL2_mixer. The window is the GL view's window frame, so the
// framework's window operations title, size and centre it: F2 switches the zoom that fits a
// tall frame on a small desktop, F3 turns the window between landscape and portrait. Two
// development aids: F4 turns the rect hints on and off (a click then logs which code made the
// node under it), F5 shows or hides the scan line grid.
//
// Timing: interactive runs advance the game by the measured time between frames, clamped to
// kMaxFrameDt so a stall (a dragged window, a debugger) never makes the game jump; runs with
// --frames advance by exactly 1/60 s per frame, so they are as repeatable as the headless
// host; so do runs with --record FILE, which writes every round played into a round file
// (RoundRecorder) that the headless host replays. Frames are paced by vsync when the driver honours
// it; otherwise (or when swaps come back far faster than a display refresh, as under Xvfb) the host
// sleeps to a steady 60 fps.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/WindowFrame.h"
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
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/qv_scanline.h"
#include "qvos/ui/qv_screen.h"
#include "samples/SampleApplication.h"

namespace {

using namespace engine;

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;
constexpr float kFixedDt = 1.f / 60.f;
constexpr float kMaxFrameDt = 1.f / 15.f;
// Swaps that return faster than this on average mean vsync is not blocking.
constexpr double kVsyncSuspiciousSeconds = 0.008;
constexpr int kVsyncProbeFrames = 30;

struct Options {
    int frames = 0;  // 0: until the window is closed
    std::string screenshot;
    int loseContextAt = 0;  // frame at which a lost context is simulated; 0 never
    bool sample = false;    // the engine sample instead of the game
    std::string resources = ZORBLIX_RES_DIR;
    std::string record;  // round file to record the rounds played into, if any
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc) {
                return false;
            }
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value <= 0 || value > 100000000) {
                return false;
            }
            out = static_cast<int>(value);
            return true;
        };
        if (arg == "--frames") {
            if (!number(options.frames))
                return false;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--lose-context-at") {
            if (!number(options.loseContextAt))
                return false;
        } else if (arg == "--sample") {
            options.sample = true;
        } else if (arg == "--resources" && i + 1 < argc) {
            options.resources = argv[++i];
        } else if (arg == "--record" && i + 1 < argc) {
            options.record = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// The window, its GL context and the pixel geometry of both.
class Window {
public:
    ~Window() {
        if (context_) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
    }

    bool open(std::string* error) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(
            "Zorblix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
            kDefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            *error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        return createContext(error);
    }

    // A fresh context (the old one, if any, deleted first), current on this thread.
    bool createContext(std::string* error) {
        if (context_) {
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
            *error = std::string("cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
            return false;
        }
        vsync_ = SDL_GL_SetSwapInterval(1) == 0;
        return true;
    }

    // Drawable size in pixels (larger than the window size on high-density screens).
    void drawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }
    // Window coordinates (what mouse events carry) to drawable pixels.
    void toPixels(int wx, int wy, float* px, float* py) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        drawableSize(&dw, &dh);
        *px =
            ww > 0 ? static_cast<float>(wx) * static_cast<float>(dw) / static_cast<float>(ww) : 0.f;
        *py =
            wh > 0 ? static_cast<float>(wy) * static_cast<float>(dh) / static_cast<float>(wh) : 0.f;
    }
    void swap() { SDL_GL_SwapWindow(window_); }
    bool hasVsync() const { return vsync_; }
    SDL_Window* get() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

// The window as the framework sees it: sizes are drawable pixels, as the GL view's frame is.
class SdlWindowFrame : public WindowFrame {
public:
    explicit SdlWindowFrame(Window& window) : window_(window) {}

    void setTitle(const std::string& title) override {
        SDL_SetWindowTitle(window_.get(), title.c_str());
    }
    void setFrameSize(const Size& pixels) override {
        // Window coordinates differ from drawable pixels on high-density screens.
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        window_.drawableSize(&dw, &dh);
        float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.f;
        float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1.f;
        SDL_SetWindowSize(window_.get(), std::max(1, static_cast<int>(pixels.width * sx + 0.5f)),
                          std::max(1, static_cast<int>(pixels.height * sy + 0.5f)));
    }
    void centreOnDesktop() override {
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

private:
    Window& window_;
};

// Feeds the game's view from SDL events and tracks the life-cycle state they imply.
class InputBridge {
public:
    InputBridge(Window& window, GLView* view, Application& app)
        : window_(window), view_(view), app_(app) {}

    // False when the event asks the host to quit.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F2) {
                    qv_frameSwitchZoom();
                } else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F3) {
                    qv_frameSetLandscape(!qv_frameIsLandscape());
                } else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F4) {
                    QvRectHint::setGlobalEnabled(!QvRectHint::isGlobalEnabled());
                } else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F5) {
                    qv_scanLineSwitch();
                }
                return e.key.keysym.sym != SDLK_ESCAPE;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthesised mouse events; they are handled as touches.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Begin : Phase::End, e.button.x,
                          e.button.y);
                }
                return true;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    mouse(Phase::Move, e.motion.x, e.motion.y);
                }
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(e.tfinger);
                return true;
            case SDL_WINDOWEVENT:
                window(e.window);
                return true;
            default:
                return true;
        }
    }

    bool isMinimised() const { return minimised_; }

private:
    enum class Phase { Begin, Move, End };

    void touch(Phase phase, intptr_t id, float x, float y) {
        switch (phase) {
            case Phase::Begin:
                view_->handleTouchesBegin(1, &id, &x, &y);
                break;
            case Phase::Move:
                view_->handleTouchesMove(1, &id, &x, &y);
                break;
            case Phase::End:
                view_->handleTouchesEnd(1, &id, &x, &y);
                break;
        }
    }

    void mouse(Phase phase, int wx, int wy) {
        float x = 0.f, y = 0.f;
        window_.toPixels(wx, wy, &x, &y);
        mouseDown_ = phase != Phase::End;
        touch(phase, 0, x, y);
    }

    void finger(const SDL_TouchFingerEvent& f) {
        int w = 0, h = 0;
        window_.drawableSize(&w, &h);
        Phase phase = f.type == SDL_FINGERDOWN ? Phase::Begin
                      : f.type == SDL_FINGERUP ? Phase::End
                                               : Phase::Move;
        touch(phase, static_cast<intptr_t>(f.fingerId), f.x * static_cast<float>(w),
              f.y * static_cast<float>(h));
    }

    void window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int pw = 0, ph = 0;
                window_.drawableSize(&pw, &ph);
                if (pw > 0 && ph > 0) {
                    view_->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
                }
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            default:
                return;
        }
        bool background = minimised_ || !focused_;
        if (background && !app_.isInBackground()) {
            view_->cancelAllTouches();
            mouseDown_ = false;
            app_.enterBackground();
        } else if (!background && app_.isInBackground()) {
            app_.enterForeground();
        }
    }

    Window& window_;
    GLView* view_;
    Application& app_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool focused_ = true;
};

double now(Uint64 frequency) {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
}

}  // namespace

int main(int argc, char** argv) {
    installCrashReport("zorblix");
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--frames N] [--screenshot FILE.png] [--lose-context-at N] "
                     "[--sample | --resources DIR] [--record FILE]\n",
                     argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        Window window;
        std::string error;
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
        AudioEngine::getInstance()->setBackend(SdlMixerAudioBackend::openOrNull());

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
            app = std::make_unique<AppDelegate>();
            if (!app->finishLaunching()) {
                startError =
                    "the game did not start (are the resources in " + options.resources + "?)";
            }
        }
        if (!startError.empty()) {
            std::fprintf(stderr, "%s\n", startError.c_str());
            status = 1;
        } else {
            std::printf("zorblix: %dx%d pixels, %s, vsync %s, %d dpi\n", pw, ph,
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        window.hasVsync() ? "on" : "off", Device::getDPI());
            InputBridge input(window, view, *app);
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
                director.mainLoop(dt);
                if (frame == options.frames && !options.screenshot.empty()) {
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
                window.swap();
                if (!pace && frame == kVsyncProbeFrames &&
                    (now(frequency) - probeStart) / kVsyncProbeFrames < kVsyncSuspiciousSeconds) {
                    pace = true;  // swaps do not wait for the display: vsync is not in effect
                }
                if (pace) {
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
            std::printf("ran %d frames; last frame drew %zu quads in %zu draw calls\n", frame,
                        renderer.getQuadsLastFrame(), renderer.getDrawCallsLastFrame());
        }
        view->setWindowFrame(nullptr);
        // The GL back end goes with the director, so the context must still be current.
        app.reset();
        Director::reset();
        AudioEngine::destroyInstance();
    }
    SDL_Quit();
    return status;
}

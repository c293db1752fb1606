// The classic moving-sprites benchmark: N sprites from one sheet bounce around a 1280 × 720
// frame; each frame moves every sprite, then draws them all and waits for the GPU (glFinish).
// Drawn headless by our renderer (GLES2 back end on an EGL pbuffer) and by SDL2's own
// renderer (its "opengles2" driver, one SDL_RenderCopyF per sprite of one texture) on the
// same Mesa stack, at 1,000 / 10,000 / 50,000 sprites, in one run. The two take turns (ours,
// SDL's, ours, ...) over several short rounds, each on its own context, and the figures are
// the medians: a change in the machine's load then hits both alike. SDL runs on its offscreen
// video driver unless SDL_VIDEODRIVER says otherwise (e.g. x11 under Xvfb).
//
// Also measured, with Google Benchmark on the null renderer: what the engine itself spends
// on a frame of 10,000 moving sprites (moving, visiting, transforming, batching), as a share
// of the 16.67 ms frame budget.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "FigureReporter.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/EngineHarness.h"

namespace {

constexpr int kFrameW = 1280;
constexpr int kFrameH = 720;
constexpr int kCell = 32;       // one sprite picture, pixels
constexpr int kSheetCells = 4;  // a 2 × 2 sheet
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
const int kCounts[] = {1000, 10000, 50000};

using Clock = std::chrono::steady_clock;

// [SECTION] What both sides share: the sheet's texels and the motion

// A 64 × 64 RGBA sheet of four round sprites in four colours, straight alpha, top row first.
std::vector<unsigned char> makeSheetTexels() {
    const unsigned char colours[kSheetCells][3] = {
        {230, 70, 80}, {80, 200, 100}, {70, 130, 240}, {250, 200, 60}};
    const int side = kCell * 2;
    std::vector<unsigned char> texels(static_cast<size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int cell = (y / kCell) * 2 + x / kCell;
            float dx = static_cast<float>(x % kCell) + 0.5f - kCell / 2.f;
            float dy = static_cast<float>(y % kCell) + 0.5f - kCell / 2.f;
            float coverage =
                std::clamp(kCell / 2.f - 1.f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            unsigned char* p = &texels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = colours[cell][0];
            p[1] = colours[cell][1];
            p[2] = colours[cell][2];
            p[3] = static_cast<unsigned char>(coverage * 255.f);
        }
    }
    return texels;
}

struct Mover {
    float x, y, vx, vy;
    int cell;
};

std::vector<Mover> makeMovers(int count) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> px(0.f, kFrameW), py(0.f, kFrameH), v(-240.f, 240.f);
    std::vector<Mover> movers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        movers[i] = Mover{px(random), py(random), v(random), v(random), i % kSheetCells};
    }
    return movers;
}

// One step of 1/60 s, bouncing off the frame's edges.
inline void move(Mover& m) {
    const float dt = 1.f / 60.f;
    m.x += m.vx * dt;
    m.y += m.vy * dt;
    if (m.x < 0.f || m.x > kFrameW) {
        m.vx = -m.vx;
        m.x = std::clamp(m.x, 0.f, static_cast<float>(kFrameW));
    }
    if (m.y < 0.f || m.y > kFrameH) {
        m.vy = -m.vy;
        m.y = std::clamp(m.y, 0.f, static_cast<float>(kFrameH));
    }
}

// How fast `frame` runs: frames per second of wall time and main-thread CPU milliseconds per
// frame, over at least `seconds` and `minFrames` frames.
struct Speed {
    double fps = 0.0;
    double cpuMsPerFrame = 0.0;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

template <typename Frame>
Speed measureSpeed(Frame&& frame, double seconds, int minFrames) {
    int frames = 0;
    const auto start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    double elapsed = 0.0;
    while (frames < minFrames || elapsed < seconds) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return Speed{frames / elapsed, (threadCpuSeconds() - cpuStart) * 1e3 / frames};
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// [SECTION] Our engine

// A scene of `count` sprites showing frames of one sheet texture, with their movers.
struct EngineSprites {
    std::vector<Mover> movers;
    std::vector<engine::Sprite*> sprites;  // children of the running scene
};

EngineSprites buildEngineScene(engine::testing::EngineHarness& harness, int count) {
    using namespace engine;
    std::vector<unsigned char> texels = makeSheetTexels();
    Image* image = Image::create();
    image->initWithRawData(texels.data(), kCell * 2, kCell * 2);
    Texture2D* sheet = Director::getInstance().getTextureCache()->addImage(image, "bench_sheet");
    SpriteFrame* frames[kSheetCells];
    for (int c = 0; c < kSheetCells; ++c) {
        frames[c] = SpriteFrame::createWithTexture(
            sheet, Rect{static_cast<float>((c % 2) * kCell), static_cast<float>((c / 2) * kCell),
                        kCell, kCell});
    }
    EngineSprites out;
    out.movers = makeMovers(count);
    Scene* scene = Scene::create();
    for (const Mover& m : out.movers) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[m.cell]);
        sprite->setPosition(m.x, m.y);
        scene->addChild(sprite);
        out.sprites.push_back(sprite);
    }
    harness.runScene(scene);
    return out;
}

void moveEngineSprites(EngineSprites& s) {
    for (size_t i = 0; i < s.sprites.size(); ++i) {
        move(s.movers[i]);
        s.sprites[i]->setPosition(s.movers[i].x, s.movers[i].y);
    }
}

void BM_EngineFrame10kSpritesNullRenderer(benchmark::State& state) {
    engine::testing::EngineHarness harness(engine::Size{kFrameW, kFrameH},
                                           engine::Size{kFrameW, kFrameH});
    harness.backend().setRecordQuads(false);
    EngineSprites s = buildEngineScene(harness, 10000);
    engine::Director& director = engine::Director::getInstance();
    for (auto _ : state) {
        moveEngineSprites(s);
        director.mainLoop(1.f / 60.f);
    }
    state.counters["draw_calls"] =
        static_cast<double>(director.getRenderer().getDrawCallsLastFrame());
}
BENCHMARK(BM_EngineFrame10kSpritesNullRenderer)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// [SECTION] SDL2's renderer

// SDL's GLES2 renderer with one texture of the sheet, on its own context.
class SdlSide {
public:
    bool open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // SDL turns its command batching off when a driver is named; it is its fast path, so on.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "bench_sprites: SDL video: %s\n", SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow("bench_sprites", 0, 0, kFrameW, kFrameH,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            std::string(info.name) != "opengles2") {
            std::fprintf(stderr,
                         "bench_sprites: no SDL opengles2 renderer on the %s video driver: %s\n",
                         SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
                         SDL_GetError());
            return false;
        }
        context_ = SDL_GL_GetCurrentContext();
        finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        std::vector<unsigned char> texels = makeSheetTexels();
        sheet_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   kCell * 2, kCell * 2);
        SDL_UpdateTexture(sheet_, nullptr, texels.data(), kCell * 2 * 4);
        SDL_SetTextureBlendMode(sheet_, SDL_BLENDMODE_BLEND);
        std::printf("SDL renderer: %s on the %s video driver, %s\n", info.name,
                    SDL_GetCurrentVideoDriver(),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return context_ && finish_;
    }

    ~SdlSide() {
        if (sheet_)
            SDL_DestroyTexture(sheet_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // SDL believes its context is still current after another was made current behind its
    // back, so it is let go of first and then taken again.
    void makeCurrent() {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_MakeCurrent(window_, context_);
    }

    void frame(std::vector<Mover>& movers) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (Mover& m : movers) {
            move(m);
            SDL_Rect src{(m.cell % 2) * kCell, (m.cell / 2) * kCell, kCell, kCell};
            // SDL's y runs down; the engine's up. Same picture either way for the timing.
            SDL_FRect dst{m.x - kCell / 2.f, static_cast<float>(kFrameH) - m.y - kCell / 2.f,
                          static_cast<float>(kCell), static_cast<float>(kCell)};
            SDL_RenderCopyF(renderer_, sheet_, &src, &dst);
        }
        SDL_RenderPresent(renderer_);
        finish_();
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_Texture* sheet_ = nullptr;
    void (*finish_)() = nullptr;
};

// [SECTION] Interleaved rounds

constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.3;

struct Comparison {
    double oursFps = 0.0, sdlFps = 0.0;
    double oursCpuMs = 0.0, sdlCpuMs = 0.0;
    double ratio = 0.0;  // median of ours over median of SDL
    size_t drawCalls = 0;
};

// Ours and SDL's by turns, ABAB over kRounds rounds, so that a change in the machine's load
// falls on both alike; each figure is the median of its rounds.
Comparison compare(engine::HeadlessEGLContext& egl, SdlSide& sdl, int count) {
    egl.makeCurrent();
    engine::testing::EngineHarness harness(engine::Size{kFrameW, kFrameH},
                                           engine::Size{kFrameW, kFrameH});
    engine::Director& director = engine::Director::getInstance();
    director.getRenderer().setBackend(std::make_unique<engine::GLES2RenderBackend>());
    EngineSprites ours = buildEngineScene(harness, count);
    std::vector<Mover> sdlMovers = makeMovers(count);
    auto oursFrame = [&] {
        moveEngineSprites(ours);
        director.mainLoop(1.f / 60.f);
        glFinish();
    };
    auto sdlFrame = [&] { sdl.frame(sdlMovers); };
    const int minFrames = count >= 50000 ? 2 : 4;
    // Warm-up: shader variants compiled, buffers grown, caches filled.
    for (int i = 0; i < 3; ++i) {
        oursFrame();
    }
    sdl.makeCurrent();
    for (int i = 0; i < 3; ++i) {
        sdlFrame();
    }
    std::vector<double> oursFps, sdlFps, oursCpu, sdlCpu;
    for (int r = 0; r < kRounds; ++r) {
        egl.makeCurrent();
        Speed a = measureSpeed(oursFrame, kRoundSeconds, minFrames);
        sdl.makeCurrent();
        Speed b = measureSpeed(sdlFrame, kRoundSeconds, minFrames);
        oursFps.push_back(a.fps);
        oursCpu.push_back(a.cpuMsPerFrame);
        sdlFps.push_back(b.fps);
        sdlCpu.push_back(b.cpuMsPerFrame);
    }
    egl.makeCurrent();
    Comparison c;
    c.oursFps = median(oursFps);
    c.sdlFps = median(sdlFps);
    c.oursCpuMs = median(oursCpu);
    c.sdlCpuMs = median(sdlCpu);
    c.ratio = c.sdlFps > 0 ? c.oursFps / c.sdlFps : 0.0;
    c.drawCalls = director.getRenderer().getDrawCallsLastFrame();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double engineFrame = reporter.seconds("BM_EngineFrame10kSpritesNullRenderer");

    std::printf("moving sprites, %dx%d frame, %d x %d px sprites, glFinish every frame; ours and "
                "SDL's by turns over %d rounds, medians\n",
                kFrameW, kFrameH, kCell, kCell, kRounds);
    std::string error;
    SdlSide sdl;
    const bool sdlOpen = sdl.open();
    auto egl = sdlOpen ? engine::HeadlessEGLContext::create(kFrameW, kFrameH, &error) : nullptr;
    if (sdlOpen && !egl) {
        std::fprintf(stderr, "bench_sprites: no EGL context for our renderer: %s\n", error.c_str());
    }
    if (egl) {
        std::printf("our renderer: gles2 on %s\n", egl->getDescription().c_str());
        for (int count : kCounts) {
            Comparison c = compare(*egl, sdl, count);
            std::printf("  %6d sprites: ours %8.1f fps (%.2f ms CPU a frame, %zu draw calls), "
                        "SDL %8.1f fps (%.2f ms CPU a frame), ratio %.2f\n",
                        count, c.oursFps, c.oursCpuMs, c.drawCalls, c.sdlFps, c.sdlCpuMs,
                        c.ratio);
            if (count == 1000) {
                printFigure("sprites_1k_vs_sdl", c.ratio, "ratio");
            } else if (count == 10000) {
                printFigure("sprites_10k_vs_sdl", c.ratio, "ratio");
                printFigure("sprites_10k_draw_calls", static_cast<double>(c.drawCalls), "count");
            }
        }
        engine::Director::reset();
        egl.reset();
    }
    if (engineFrame > 0) {
        printFigure("sprites_10k_submit_budget_share", engineFrame / kFrameBudgetSeconds, "ratio");
    }
    benchmark::Shutdown();
    return 0;
}

// The classic moving-sprites benchmark: N sprites from one sheet bounce around a 1280 × 720
// frame; each frame moves every sprite, then draws them all and waits for the GPU (glFinish).
// Drawn headless by our renderer (GLES2 back end on an EGL pbuffer) and by SDL2's own
// renderer (its "opengles2" driver, one SDL_RenderCopyF per sprite of one texture) on the
// same Mesa stack, at 1,000 / 10,000 / 50,000 sprites, in one run. SDL runs on its offscreen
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
constexpr double kMeasureSeconds = 1.0;
constexpr int kMinFrames = 8;
constexpr int kRepetitions = 3;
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

// Frames per second of `frame`, the median of kRepetitions timed runs of at least
// kMeasureSeconds each, after a short warm-up.
template <typename Frame>
double measureFps(Frame&& frame) {
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    std::vector<double> fps;
    for (int r = 0; r < kRepetitions; ++r) {
        int frames = 0;
        auto start = Clock::now();
        double elapsed = 0.0;
        while (frames < kMinFrames || elapsed < kMeasureSeconds) {
            frame();
            ++frames;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        }
        fps.push_back(frames / elapsed);
    }
    std::sort(fps.begin(), fps.end());
    return fps[fps.size() / 2];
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

struct GpuResult {
    double fps[3] = {0, 0, 0};
    size_t drawCalls10k = 0;
    bool ok = false;
};

GpuResult runEngineOnEgl() {
    GpuResult result;
    std::string error;
    auto egl = engine::HeadlessEGLContext::create(kFrameW, kFrameH, &error);
    if (!egl) {
        std::fprintf(stderr, "bench_sprites: no EGL context for our renderer: %s\n", error.c_str());
        return result;
    }
    std::printf("our renderer: gles2 on %s\n", egl->getDescription().c_str());
    for (int k = 0; k < 3; ++k) {
        engine::testing::EngineHarness harness(engine::Size{kFrameW, kFrameH},
                                               engine::Size{kFrameW, kFrameH});
        engine::Director& director = engine::Director::getInstance();
        director.getRenderer().setBackend(std::make_unique<engine::GLES2RenderBackend>());
        EngineSprites s = buildEngineScene(harness, kCounts[k]);
        result.fps[k] = measureFps([&] {
            moveEngineSprites(s);
            director.mainLoop(1.f / 60.f);
            glFinish();
        });
        if (kCounts[k] == 10000) {
            result.drawCalls10k = director.getRenderer().getDrawCallsLastFrame();
        }
        std::printf("  %6d sprites: %8.1f fps, %zu draw calls\n", kCounts[k], result.fps[k],
                    director.getRenderer().getDrawCallsLastFrame());
    }
    result.ok = true;
    return result;
}

// [SECTION] SDL2's renderer

GpuResult runSdlRenderer() {
    GpuResult result;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL turns its command batching off when a driver is named; it is its fast path, so on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_sprites: SDL video: %s\n", SDL_GetError());
        return result;
    }
    SDL_Window* window = SDL_CreateWindow("bench_sprites", 0, 0, kFrameW, kFrameH,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name) != "opengles2") {
        std::fprintf(
            stderr, "bench_sprites: no SDL opengles2 renderer on the %s video driver: %s\n",
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", SDL_GetError());
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        return result;
    }
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    std::vector<unsigned char> texels = makeSheetTexels();
    SDL_Texture* sheet = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, kCell * 2, kCell * 2);
    SDL_UpdateTexture(sheet, nullptr, texels.data(), kCell * 2 * 4);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    std::printf("SDL renderer: %s on the %s video driver, %s\n", info.name,
                SDL_GetCurrentVideoDriver(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (int k = 0; k < 3; ++k) {
        std::vector<Mover> movers = makeMovers(kCounts[k]);
        result.fps[k] = measureFps([&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (Mover& m : movers) {
                move(m);
                SDL_Rect src{(m.cell % 2) * kCell, (m.cell / 2) * kCell, kCell, kCell};
                // SDL's y runs down; the engine's up. Same picture either way for the timing.
                SDL_FRect dst{m.x - kCell / 2.f, static_cast<float>(kFrameH) - m.y - kCell / 2.f,
                              static_cast<float>(kCell), static_cast<float>(kCell)};
                SDL_RenderCopyF(renderer, sheet, &src, &dst);
            }
            SDL_RenderPresent(renderer);
            finish();
        });
        std::printf("  %6d sprites: %8.1f fps\n", kCounts[k], result.fps[k]);
    }
    SDL_DestroyTexture(sheet);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    result.ok = true;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double engineFrame = reporter.seconds("BM_EngineFrame10kSpritesNullRenderer");

    std::printf("moving sprites, %dx%d frame, %d x %d px sprites, glFinish every frame\n", kFrameW,
                kFrameH, kCell, kCell);
    GpuResult ours = runEngineOnEgl();
    GpuResult sdl = runSdlRenderer();
    if (ours.ok && sdl.ok) {
        for (int k = 0; k < 3; ++k) {
            std::printf("  %6d sprites: ours %.1f fps, SDL %.1f fps, ratio %.2f\n", kCounts[k],
                        ours.fps[k], sdl.fps[k], ours.fps[k] / sdl.fps[k]);
        }
        printFigure("sprites_10k_vs_sdl", ours.fps[1] / sdl.fps[1], "ratio");
    }
    if (ours.ok) {
        printFigure("sprites_10k_draw_calls", static_cast<double>(ours.drawCalls10k), "count");
    }
    if (engineFrame > 0) {
        printFigure("sprites_10k_submit_budget_share", engineFrame / kFrameBudgetSeconds, "ratio");
    }
    benchmark::Shutdown();
    return 0;
}

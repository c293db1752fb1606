// Headless engine demo: runs a small scene on the null renderer for a number of frames at a
// fixed 1/60 s and prints what happened (scene changes, actions, draw calls).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionScale.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

struct Options {
    int frames = 120;
    int width = 1280;
    int height = 720;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
                return false;
            }
        } else {
            return false;
        }
    }
    return options.frames > 0 && options.width > 0 && options.height > 0;
}

// A row of coloured squares, each bobbing up and down for ever at its own pace.
engine::Scene* makeDemoScene(const char* name, const engine::Color4B& background, int* loops) {
    using namespace engine;
    Scene* scene = Scene::create();
    scene->setName(name);
    scene->addChild(LayerColor::create(background));
    for (int i = 0; i < 12; ++i) {
        LayerColor* square = LayerColor::create(
            Color4B{static_cast<unsigned char>(40 + i * 18), 180, static_cast<unsigned char>(255 - i * 18), 255},
            60, 60);
        square->setPosition(60.f + i * 100.f, 330.f);
        float half = 0.25f + 0.05f * static_cast<float>(i);
        auto* bob = Sequence::create(MoveBy::create(half, Vec2{0, 120}),
                                     MoveBy::create(half, Vec2{0, -120}),
                                     CallFunc::create([loops] { ++*loops; }));
        square->runAction(RepeatForever::create(bob));
        scene->addChild(square);
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--frames N] [--size WxH]\n", argv[0]);
        return 2;
    }
    Director& director = Director::getInstance();
    GLView* view = GLView::createWithRect(
        "zorblix", Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)});
    director.setOpenGLView(view);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::NO_BORDER);

    int loops = 0;
    director.runWithScene(makeDemoScene("first", Color4B{20, 24, 48, 255}, &loops));
    std::printf("frame size %dx%d, design 1280x720, scale %.3f, visible %.1fx%.1f at (%.1f, %.1f)\n",
                options.width, options.height, view->getScaleX(), view->getVisibleSize().width,
                view->getVisibleSize().height, view->getVisibleOrigin().x, view->getVisibleOrigin().y);

    std::string lastScene;
    const int switchFrame = options.frames / 2;
    for (int frame = 1; frame <= options.frames; ++frame) {
        if (frame == switchFrame) {
            director.pushScene(TransitionSlideIn::create(
                0.5f, makeDemoScene("second", Color4B{48, 20, 24, 255}, &loops),
                TransitionSlideIn::From::Right));
            std::printf("frame %d: pushing scene 'second' with a 0.5 s slide from the right\n", frame);
        }
        director.mainLoop(1.f / 60.f);
        Scene* running = director.getRunningScene();
        std::string current = running ? (running->getName().empty() ? "<transition>" : running->getName()) : "<none>";
        if (current != lastScene) {
            std::printf("frame %d: running scene is %s (stack depth %zu)\n", frame, current.c_str(),
                        director.sceneStack().size());
            lastScene = current;
        }
    }
    Renderer& renderer = director.getRenderer();
    std::printf("%d frames: %d bob loops completed; last frame drew %zu quads in %zu draw calls\n",
                options.frames, loops, renderer.getQuadsLastFrame(), renderer.getDrawCallsLastFrame());
    Director::reset();
    return 0;
}

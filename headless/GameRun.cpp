/*
 * Sets up and takes down the surroundings of one headless run: the host with its own writable
 * folder, the view, the render backend and the resource path. Opening goes from the EGL context,
 * if one is wanted, through the host to the director. The director, the game data and the
 * installed host are process-wide, so closing a run ends them for the whole process.
 */
#include "GameRun.h"

#include "HeadlessCommandLine.h"
#include "PreviewRenderBackend.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "game/state/PageData.h"

using namespace engine;

std::unique_ptr<GameRun> GameRun::open(const Settings& settings, std::string* error) {
    std::unique_ptr<HeadlessEGLContext> egl;
    if (!settings.nullRenderer) {
        // Created before the GameRun, so a failure here returns null with no host installed and
        // the director untouched.
        egl = HeadlessEGLContext::create(settings.width, settings.height, error);
        if (!egl) {
            return nullptr;
        }
    }
    std::unique_ptr<GameRun> run(new GameRun(settings.name, std::move(egl)));
    Director& director = Director::getInstance();
    run->view_ = GLView::createWithRect(
        "zorblix_headless",
        Rect{0, 0, static_cast<float>(settings.width), static_cast<float>(settings.height)});
    director.setOpenGLView(run->view_);
    if (settings.nullRenderer) {
        auto backend = std::make_unique<PreviewRenderBackend>();
        backend->setRecordQuads(false);
        backend->setPaintOnRead(settings.readsFrames);
        director.getRenderer().setBackend(std::move(backend));
    } else {
        director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
    }
    // The slash makes the folder a prefix: "res" is searched as "res/".
    FileUtils::getInstance()->setSearchPaths({settings.resources + "/"});
    return run;
}

std::unique_ptr<GameRun> GameRun::openFor(const std::string& name, const HeadlessOptions& options,
                                          bool readsFrames) {
    std::string error;
    std::unique_ptr<GameRun> run =
        open({name, options.width, options.height, options.resources, options.null, readsFrames},
             &error);
    if (!run) {
        std::fprintf(stderr, "%s: no headless EGL context: %s (use --null to run without GL)\n",
                     name.c_str(), error.c_str());
    }
    return run;
}

GameRun::GameRun(const std::string& name, std::unique_ptr<HeadlessEGLContext> egl)
    : egl_(std::move(egl)), isolated_(name) {
    // The folder is set before the host is installed, so nothing reaches this host without it. The
    // installed pointer leads into this object and is withdrawn in close().
    host_.setWritableDirectory(isolated_.folder());
    qv_hostSet(&host_);
}

GameRun::~GameRun() {
    close();
}

// Runs once: open_ turns the destructor's call after an explicit close() into a no-op. The EGL
// context is released last, so that it outlives the director and whatever the director tears down.
void GameRun::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    PageData::destroyInstance();
    Director::reset();
    view_ = nullptr;
    // The scenes torn down above may still have called the host.
    qv_hostSet(nullptr);
    egl_.reset();
}

Director& GameRun::director() const {
    return Director::getInstance();
}

// Goes by egl_, which close() empties, so ask while the run is open.
std::string GameRun::description() const {
    return egl_ ? "gles2 on EGL, " + egl_->getDescription()
                : std::string("null renderer with a software preview");
}

bool GameRun::saveLastFrame(const std::string& path) {
    Image image;
    if (!director().getRenderer().readPixels(image) || !image.saveToFile(path)) {
        std::fprintf(stderr, "cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    std::printf("screenshot written to %s (%dx%d)\n", path.c_str(), image.getWidth(),
                image.getHeight());
    return true;
}

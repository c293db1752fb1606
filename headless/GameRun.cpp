#include "GameRun.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLES2RenderBackend.h"
#include "engine/render/gl/HeadlessEGLContext.h"
#include "game/state/PageData.h"

using namespace engine;

std::unique_ptr<GameRun> GameRun::open(const std::string& name, int width, int height,
                                       const std::string& resources, std::string* error) {
    std::unique_ptr<HeadlessEGLContext> egl = HeadlessEGLContext::create(width, height, error);
    if (!egl) {
        return nullptr;
    }
    std::unique_ptr<GameRun> run(new GameRun(name, std::move(egl)));
    Director& director = Director::getInstance();
    run->view_ = GLView::createWithRect(
        "zorblix_headless", Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    director.setOpenGLView(run->view_);
    director.getRenderer().setBackend(std::make_unique<GLES2RenderBackend>());
    FileUtils::getInstance()->setSearchPaths({resources + "/"});
    return run;
}

GameRun::GameRun(const std::string& name, std::unique_ptr<HeadlessEGLContext> egl)
    : egl_(std::move(egl)), isolated_(name) {
    host_.setWritableDirectory(isolated_.folder());
    qv_hostSet(&host_);
}

GameRun::~GameRun() {
    close();
}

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

std::string GameRun::description() const {
    return egl_ ? egl_->getDescription() : std::string();
}

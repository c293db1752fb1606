/*
 * Sets up the director, a view and the CPU back end for one run, and takes them down once, in
 * close(), which the destructor also calls.
 */
#include "NullGameRun.h"

#include <memory>

#include "PreviewRenderBackend.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "game/state/PageData.h"

using namespace engine;

NullGameRun::NullGameRun(const std::string& name, int width, int height,
                         const std::string& resources)
    : isolated_(name) {
    Director& director = Director::getInstance();
    view_ = GLView::createWithRect(
        "zorblix_headless", Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    director.setOpenGLView(view_);
    auto backend = std::make_unique<PreviewRenderBackend>();
    backend->setRecordQuads(false);
    // Taken before the move below: the renderer owns the back end from then on, so this pointer is
    // cleared in close().
    preview_ = backend.get();
    director.getRenderer().setBackend(std::move(backend));
    FileUtils::getInstance()->setSearchPaths({resources + "/"});
}

NullGameRun::~NullGameRun() {
    close();
}

void NullGameRun::close() {
    if (!open_) {
        return;
    }
    // Set first, so that the destructor does nothing after an explicit close().
    open_ = false;
    PageData::destroyInstance();
    Director::reset();
    view_ = nullptr;
    preview_ = nullptr;
}

Director& NullGameRun::director() const {
    return Director::getInstance();
}

void NullGameRun::captureFrames() {
    if (preview_) {
        preview_->setCapture(true);
    }
}

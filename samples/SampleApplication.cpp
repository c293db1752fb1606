/*
 * Launches the sample on a director that already has its view, and passes background and
 * foreground changes on to the director and the music. The launch order matters: the assets are
 * written first, because the sheet and the tap sound are then loaded by bare file name. A step
 * that fails ends the launch before a scene is run.
 */
#include "samples/SampleApplication.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/SpriteFrameCache.h"
#include "samples/SampleAssets.h"
#include "samples/SampleScene.h"

namespace sample {

using namespace engine;

SampleApplication::SampleApplication() = default;

SampleApplication::~SampleApplication() {
    // Gives back the reference taken at launch; the pointer is still null when the launch failed
    // before the scene was built.
    if (mainScene_) {
        mainScene_->release();
    }
}

bool SampleApplication::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    GLView* view = director.getOpenGLView();
    if (!view) {
        error_ = "no GL view";
        return false;
    }
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::SHOW_ALL);
    assets_ = SampleAssets::create(&error_);
    if (!assets_) {
        return false;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheetPlist);
    AudioEngine::getInstance()->preloadEffect(kTapSound);
    mainScene_ = SampleScene::create();
    if (!mainScene_) {
        error_ = "the sample scene cannot be built";
        return false;
    }
    mainScene_->retain();
    director.runWithScene(mainScene_);
    return true;
}

void SampleApplication::applicationDidEnterBackground() {
    Director::getInstance().pause();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void SampleApplication::applicationWillEnterForeground() {
    Director::getInstance().resume();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

}  // namespace sample

#include "engine/director/Director.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/font/FontAtlasCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Director* gDirector = nullptr;
}

Director& Director::getInstance() {
    if (!gDirector) {
        gDirector = new Director();
    }
    return *gDirector;
}

namespace {

std::vector<std::function<void()>>& resetFunctions() {
    static std::vector<std::function<void()>> functions;
    return functions;
}

}  // namespace

void Director::addResetFunction(std::function<void()> function) {
    if (function) {
        resetFunctions().push_back(std::move(function));
    }
}

void Director::reset() {
    if (!gDirector) {
        return;
    }
    Director* director = gDirector;
    director->purge();
    std::vector<std::function<void()>> functions;
    functions.swap(resetFunctions());
    for (const auto& function : functions) {
        function();
    }
    // Cached frames and font atlases hold textures of the renderer that goes away with this
    // director.
    SpriteFrameCache::destroyInstance();
    FontAtlasCache::purge();
    AutoreleasePool::getInstance().clear();
    delete director;
    // Objects released by the teardown may have asked for a director again; drop that one too.
    if (gDirector == director) {
        gDirector = nullptr;
    }
    AutoreleasePool::getInstance().clear();
}

Director::Director() : renderer_(new Renderer()) {
    // Set the global first: the services below may create nodes that ask for the director.
    gDirector = this;
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    scheduler_->scheduleUpdate(actionManager_, Scheduler::PRIORITY_SYSTEM, false);
    eventDispatcher_ = new EventDispatcher();
}

Director::~Director() {
    releaseAndNull(glView_);
    eventDispatcher_->removeAllEventListeners();
    releaseAndNull(eventDispatcher_);
    // Destroying the scheduler drops every callback it holds, which is where objects that
    // live until teardown (at-exit hooks) are finally released.
    scheduler_->unscheduleAll();
    releaseAndNull(scheduler_);
    // Nodes that were given actions but never shown are held by nothing but those actions
    // (and hold the manager in turn): dropping every action frees them and the manager.
    actionManager_->removeAllActions();
    releaseAndNull(actionManager_);
    delete renderer_;
}

// [SECTION] Frame loop

void Director::mainLoop(float dt) {
    if (purgeRequested_) {
        purgeRequested_ = false;
        purge();
        ended_ = true;
    } else if (!invalid_ && !ended_) {
        deltaTime_ = dt;
        drawScene();
        ++totalFrames_;
        totalTime_ += dt;
    }
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene() {
    if (!paused_) {
        scheduler_->update(deltaTime_);
    }
    if (nextScene_) {
        setNextScene();
    }
    Size frame;
    AffineTransform designToPixels;
    if (glView_) {
        frame = glView_->getFrameSize();
        designToPixels = glView_->getDesignToPixelsTransform();
    }
    if (runningScene_) {
        runningScene_->visit(*renderer_, AffineTransform::IDENTITY);
    }
    if (notificationNode_) {
        notificationNode_->visit(*renderer_, AffineTransform::IDENTITY);
    }
    renderer_->render(frame, designToPixels);
    Node::applyDeferredRemovals();
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::purge() {
    setNotificationNode(nullptr);
    nextScene_ = nullptr;
    Scene* running = runningScene_;
    runningScene_ = nullptr;
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    std::vector<Scene*> stack;
    stack.swap(scenesStack_);
    for (Scene* scene : stack) {
        if (scene != running) {
            if (scene->isRunning()) {
                scene->onExit();
            }
            scene->cleanup();
        }
        scene->release();
    }
    if (running) {
        running->release();
    }
    renderer_->discardFrame();
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_) {
        return;
    }
    Node* old = notificationNode_;
    notificationNode_ = node;
    if (node) {
        node->retain();
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
}

// [SECTION] Scene stack

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_ || !scenesStack_.empty()) {
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    sendCleanupToScene_ = false;
    scene->retain();
    scenesStack_.push_back(scene);
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (!runningScene_ && scenesStack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == nextScene_) {
        return;
    }
    if (nextScene_ && nextScene_ != runningScene_ && !scenesStack_.empty() &&
        scenesStack_.back() == nextScene_) {
        // A change requested earlier in this frame is overtaken: that scene never runs.
        if (nextScene_->isRunning()) {
            nextScene_->onExit();
        }
        nextScene_->cleanup();
    }
    nextScene_ = nullptr;
    sendCleanupToScene_ = true;
    scene->retain();
    if (scenesStack_.empty()) {
        scenesStack_.push_back(scene);
    } else {
        Scene* old = scenesStack_.back();
        scenesStack_.back() = scene;
        old->release();
    }
    nextScene_ = scene;
}

void Director::popScene() {
    if (scenesStack_.empty()) {
        return;
    }
    Scene* top = scenesStack_.back();
    scenesStack_.pop_back();
    if (top != runningScene_) {
        // Never shown: it leaves without having run.
        if (top->isRunning()) {
            top->onExit();
        }
        top->cleanup();
    }
    top->release();
    if (scenesStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = scenesStack_.back();
}

void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        end();
        return;
    }
    if (static_cast<size_t>(level) >= scenesStack_.size()) {
        return;
    }
    // The running scene is exited and cleaned up when the next scene is applied; the others
    // above the level leave now.
    if (scenesStack_.back() == runningScene_) {
        scenesStack_.pop_back();
        runningScene_->release();  // the stack's reference; runningScene_ keeps its own
    }
    while (scenesStack_.size() > static_cast<size_t>(level)) {
        Scene* current = scenesStack_.back();
        scenesStack_.pop_back();
        if (current->isRunning()) {
            current->onExit();
        }
        current->cleanup();
        current->release();
    }
    nextScene_ = scenesStack_.back();
    sendCleanupToScene_ = true;
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    if (!next || next == runningScene_) {
        return;
    }
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* previous = runningScene_;
    // A transition takes the outgoing scene over and exits it itself when it ends.
    if (previous && !nextIsTransition) {
        if (previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        if (sendCleanupToScene_ &&
            std::find(scenesStack_.begin(), scenesStack_.end(), previous) == scenesStack_.end()) {
            previous->cleanup();
        }
    }
    next->retain();
    runningScene_ = next;
    if (previous) {
        previous->release();
    }
    // A scene that a finished transition brought in is already running.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// [SECTION] Services

void Director::setScheduler(Scheduler* scheduler) {
    if (scheduler) {
        assignRetained(scheduler_, scheduler);
    }
}

TextureCache* Director::getTextureCache() {
    return &renderer_->getTextureCache();
}

void Director::onContextRecreated() {
    renderer_->onContextRecreated();
}

void Director::setOpenGLView(GLView* view) {
    assignRetained(glView_, view);
}

Size Director::getWinSize() const {
    return glView_ ? glView_->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return glView_ ? glView_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return glView_ ? glView_->getVisibleOrigin() : Vec2::ZERO;
}

}  // namespace engine

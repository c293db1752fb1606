/*
 * Plays the change between two scenes as a scene of its own, holding both by reference rather than
 * as children. Entering, exiting, cleaning up, drawing and draw order are therefore forwarded to
 * them by hand. After initWithDuration picks the pair, onEnter starts the incoming scene, update
 * feeds progress to the subclass's layoutScenes, and finish asks the director to replace the
 * transition. onExit and cleanup then use finished_ to tell a completed change from an interrupted
 * one.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

namespace {

bool stackHolds(Scene* scene) {
    auto& stack = Director::getInstance().sceneStack();
    return std::find(stack.begin(), stack.end(), scene) != stack.end();
}

// Undoes what the layouts change, and the hiding done by finish.
void restScene(Scene* scene) {
    scene->setPosition(Vec2::ZERO);
    scene->setScale(1.f);
    scene->setVisible(true);
}

}  // namespace

TransitionScene::~TransitionScene() {
    releaseAndNull(inScene_);
    releaseAndNull(outScene_);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) {
        return false;
    }
    duration_ = std::max(0.f, duration);
    assignRetained(inScene_, scene);
    Scene* running = Director::getInstance().getRunningScene();
    // With nothing running, an empty scene stands in, so the other methods need no null check for
    // the outgoing one.
    if (!running) {
        running = Scene::create();
    }
    assignRetained(outScene_, running);
    // Fails when the incoming scene is already the running one, as one scene cannot play both
    // parts.
    return inScene_ != outScene_;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Stays off until onExit, which runs for finished and interrupted transitions alike.
    eventDispatcher_->setEnabled(false);
    elapsed_ = 0;
    finished_ = false;
    // The outgoing scene is only told that its exit has begun; it keeps running while it is drawn,
    // and its onExit waits for the transition's own.
    outScene_->onExitTransitionDidStart();
    if (!inScene_->isRunning()) {
        inScene_->onEnter();
    }
    // Sets the starting layout before the first update, so an earlier draw does not show the
    // incoming scene already in place.
    layoutScenes(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    // The epsilon absorbs rounding in the summed steps. With duration 0.5 and steps of 0.25, the
    // first update lays out p = 0.5 and the second finishes; layoutScenes is not called with 1, as
    // finish sets the resting state itself.
    if (duration_ <= 0.f || elapsed_ + kActionTimeEpsilon >= duration_) {
        finish();
    } else {
        layoutScenes(static_cast<float>(elapsed_ / duration_));
    }
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    restScene(inScene_);
    restScene(outScene_);
    // Both scenes are now at full size and in place, so in a forward page turn, where the outgoing
    // one is drawn on top, it would cover the incoming one until the switch.
    outScene_->setVisible(false);
    // The change is applied at the director's next scene switch, after this frame's update.
    Director::getInstance().replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    eventDispatcher_->setEnabled(true);
    // Makes the outgoing scene visible again, in case it is shown later.
    restScene(outScene_);
    if (outScene_->isRunning()) {
        outScene_->onExit();
    }
    // The incoming scene was entered by onEnter and stays running, so it only needs word that the
    // transition is over.
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Interrupted by another scene change: the incoming scene never took over.
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A scene the director's stack still holds will run again; only the others are cleaned.
    if (!stackHolds(outScene_)) {
        outScene_->cleanup();
    }
    // After a finished change the incoming scene is live and must not be cleaned.
    if (!finished_ && !stackHolds(inScene_)) {
        inScene_->cleanup();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    Scene::visit(renderer, parentTransform);
    Scene* below = isInSceneOnTop() ? outScene_ : inScene_;
    Scene* above = isInSceneOnTop() ? inScene_ : outScene_;
    below->visit(renderer, parentTransform);
    above->visit(renderer, parentTransform);
}

// Must choose the same order as visit, or touches would reach scenes in a different order from the
// one on screen.
void TransitionScene::appendDrawOrder(std::vector<Node*>& out) {
    EventDispatcher::appendDefaultDrawOrder(this, out);
    Scene* below = isInSceneOnTop() ? outScene_ : inScene_;
    Scene* above = isInSceneOnTop() ? inScene_ : outScene_;
    EventDispatcher::appendDrawOrder(below, out);
    EventDispatcher::appendDrawOrder(above, out);
}

// [SECTION] Slides

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* scene, From from) {
    TransitionSlideIn* t = new TransitionSlideIn();
    t->from_ = from;
    return autoreleaseIfInitialised(t, t->initWithDuration(duration, scene));
}

void TransitionSlideIn::layoutScenes(float p) {
    Size win = Director::getInstance().getWinSize();
    Vec2 start;
    switch (from_) {
        case From::Left:
            start = {-win.width, 0.f};
            break;
        case From::Right:
            start = {win.width, 0.f};
            break;
        case From::Top:
            start = {0.f, win.height};
            break;
        case From::Bottom:
            start = {0.f, -win.height};
            break;
    }
    // From the right with a width of 480, p = 0.25 puts the incoming scene at x = 360 and the
    // outgoing one at -120, so they stay exactly one window apart.
    Vec2 offset = start * (1.f - p);
    inScene_->setPosition(offset);
    outScene_->setPosition(offset - start);
}

// [SECTION] Page turn

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    TransitionPageTurn* t = new TransitionPageTurn();
    t->backwards_ = backwards;
    return autoreleaseIfInitialised(t, t->initWithDuration(duration, scene));
}

void TransitionPageTurn::layoutScenes(float p) {
    // Scenes ignore their anchor for positioning, so scaling x keeps the left edge in place:
    // the page folds about the spine.
    if (backwards_) {
        // The floor keeps the x scale above zero, where the transform could not be inverted. At p
        // = 0.25 the incoming page is a quarter wide; forwards, the outgoing one would be three
        // quarters wide.
        inScene_->setScale(std::max(p, 0.001f), 1.f);
        outScene_->setScale(1.f);
    } else {
        outScene_->setScale(std::max(1.f - p, 0.001f), 1.f);
        inScene_->setScale(1.f);
    }
}

}  // namespace engine

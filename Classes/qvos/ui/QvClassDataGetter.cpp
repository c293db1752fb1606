/*
 * Forwards static calls to the engine's director, to the texture cache and event dispatcher
 * reached through it, or to the touch or listener passed in. The class holds no state, so each
 * answer reflects the engine at the time of the call. Several getters return mutable references,
 * through which callers change the engine's state as well as read it.
 */
#include "qvos/ui/QvClassDataGetter.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"

// [SECTION] Director

engine::Scene*& QvClassDataGetter::getSceneRunning() {
    // Refers to the pointer itself, so assigning to the result replaces it in place; nothing is
    // retained or released here.
    return engine::Director::getInstance().runningSceneSlot();
}

engine::Scene*& QvClassDataGetter::getSceneNext() {
    return engine::Director::getInstance().nextSceneSlot();
}

std::vector<engine::Scene*>& QvClassDataGetter::getSceneStack() {
    return engine::Director::getInstance().sceneStack();
}

bool& QvClassDataGetter::getSceneSendCleanupFlag() {
    return engine::Director::getInstance().sendCleanupToSceneFlag();
}

engine::Scene* QvClassDataGetter::getTransitionInScene(engine::Scene* scene) {
    // The cast gives null for a null scene as well as for one that is not a transition, so callers
    // may pass either.
    auto* transition = dynamic_cast<engine::TransitionScene*>(scene);
    return transition ? transition->getInScene() : nullptr;
}

// [SECTION] Textures

const std::map<std::string, engine::Texture2D*>& QvClassDataGetter::getTextures() {
    // The reference is const: callers can look entries up but not add or remove them through it.
    return engine::Director::getInstance().getTextureCache()->getTextures();
}

// [SECTION] Touch dispatch

std::vector<engine::Touch*>& QvClassDataGetter::getClaimedTouches(
    engine::EventListenerTouchOneByOne* listener) {
    return listener->getClaimedTouches();
}

engine::Vec2 QvClassDataGetter::getTouchStartPoint(const engine::Touch* touch) {
    return touch->getStartLocation();
}

engine::Vec2 QvClassDataGetter::getTouchCurrentPoint(const engine::Touch* touch) {
    return touch->getLocation();
}

engine::Vec2 QvClassDataGetter::getTouchPrevPoint(const engine::Touch* touch) {
    return touch->getPreviousLocation();
}

engine::EventListenerTouchOneByOne* QvClassDataGetter::getSceneGraphPriorityOneByOneListener(
    const engine::Node* node) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    // A missing dispatcher gives the same null as a node without such a listener.
    return dispatcher ? dispatcher->getSceneGraphPriorityOneByOneListener(node) : nullptr;
}

bool QvClassDataGetter::getListenerRigistered(const engine::EventListener* listener) {
    return listener->isRegistered();
}

int QvClassDataGetter::getListenerFixPriority(const engine::EventListener* listener) {
    return listener->getFixedPriority();
}

/*
 * Makes the heap-allocated root node of a screen: the constructor centres its anchor and keeps it
 * from shifting the position, then init takes the director's window size once.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    return autoreleaseIfInitialised(scene, scene->init());
}

Scene::Scene() {
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine

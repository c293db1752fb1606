#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Texture2D;
class Touch;
}  // namespace engine

// The framework's single doorway to engine state that the engine keeps for itself (the
// director's scene slots, the texture cache's table, a listener's claimed touches and so on).
// Nothing else in the framework reaches into those internals, so a change of the engine shows
// up here alone.
class QvClassDataGetter {
public:
    // [SECTION] Director
    static engine::Scene*& getSceneRunning();
    static engine::Scene*& getSceneNext();
    static std::vector<engine::Scene*>& getSceneStack();
    static bool& getSceneSendCleanupFlag();
    // The incoming scene when `scene` is a transition, otherwise null.
    static engine::Scene* getTransitionInScene(engine::Scene* scene);

    // [SECTION] Textures
    // The director's texture cache's table, key → texture.
    static const std::map<std::string, engine::Texture2D*>& getTextures();

    // [SECTION] Touch dispatch
    static std::vector<engine::Touch*>& getClaimedTouches(engine::EventListenerTouchOneByOne* l);
    static engine::Vec2 getTouchStartPoint(const engine::Touch* touch);
    static engine::Vec2 getTouchCurrentPoint(const engine::Touch* touch);
    static engine::Vec2 getTouchPrevPoint(const engine::Touch* touch);
    // The node's first one-by-one listener with scene-graph priority, or null.
    static engine::EventListenerTouchOneByOne* getSceneGraphPriorityOneByOneListener(
        const engine::Node* node);
    static bool getListenerRigistered(const engine::EventListener* listener);
    static int getListenerFixPriority(const engine::EventListener* listener);
};

#pragma once
// The framework's scene operations over the engine's scene stack (index 0 at the bottom, the
// running scene last; level n = the stack holding n scenes). Pushes and replaces remember
// their transition on the QvScene, and pops play the opposite one for 0.5 s. Every operation
// updates the newest scene, which buttons compare against so that a button of a scene on its
// way out does not fire. Main thread only.

#include <string>
#include <vector>

#include "qvos/ui/QvScene.h"

namespace engine {
class Scene;
}

// The newest scene: non-owning, never cleared, only ever compared (it may name a released
// scene). Null at start.
engine::Scene* qv_setNewestSceneForMenu(engine::Scene* scene);
engine::Scene* qv_getNewestSceneForMenu();

// The engine's running-scene slot, next-scene slot, scene list and clean-up flag.
engine::Scene*& qv_sceneGetRunning();
engine::Scene*& qv_sceneGetNext();
std::vector<engine::Scene*>& qv_sceneGetSceneStack();
bool& qv_sceneGetSendCleanupFlag();
// Names from the bottom up joined by ","; an entry that is not a QvScene reads "*null".
std::string qv_sceneGetSceneStackString();
// Whether any entry, the top included, is a QvScene of exactly that name.
bool qv_sceneCanPop(const std::string& name);

// Keeps `level` scenes. The uncovered scene becomes the newest scene and, when the lowest
// removed scene is a QvScene pushed with a transition, is shown with the opposite one
// (0.5 s). level >= size: nothing. level <= 0: a log line with the stack; level 0 then ends
// the application through the engine's pop, while a negative level stops at the log line.
void qv_scenePopToLevel(int level);
void qv_scenePop();
// Pops n scenes; nothing when n >= the stack's size.
void qv_scenePopBack(int n);
void qv_scenePopToRoot();
// Pops to the topmost QvScene of that name; nothing when none matches.
void __qv_scenePopToClass(const std::string& name);

// inherit: the scene takes the running scene's kind (NONE when the running scene is not a
// QvScene, e.g. a transition, or there is none).
void qv_sceneReplace(engine::Scene* scene, bool inherit);
void qv_scenePush(engine::Scene* scene);

void qv_sceneReplaceSlideInLeft(engine::Scene* scene, bool inherit, float duration);
void qv_sceneReplaceSlideInRight(engine::Scene* scene, bool inherit, float duration);
void qv_sceneReplaceSlideInTop(engine::Scene* scene, bool inherit, float duration);
void qv_sceneReplaceSlideInBottom(engine::Scene* scene, bool inherit, float duration);
void qv_sceneReplacePageForward(engine::Scene* scene, bool inherit, float duration);
void qv_sceneReplacePageBackward(engine::Scene* scene, bool inherit, float duration);

void qv_scenePushSlideInLeft(engine::Scene* scene, float duration);
void qv_scenePushSlideInRight(engine::Scene* scene, float duration);
void qv_scenePushSlideInTop(engine::Scene* scene, float duration);
void qv_scenePushSlideInBottom(engine::Scene* scene, float duration);
void qv_scenePushPageForward(engine::Scene* scene, float duration);
void qv_scenePushPageBackward(engine::Scene* scene, float duration);

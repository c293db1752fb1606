/*
 * Carries out scene changes on the engine's director and keeps two records in step with them: the
 * transition kind stored on each QvScene and the newest-scene pointer. An animated replace or push
 * stores the kind, wraps the scene in an engine transition, hands over the wrapper and then names
 * the inner scene as newest. Pops of a stack with several scenes come together in
 * qv_scenePopToLevel, which reads the stored kind back and plays its opposite. Replaces also ask
 * for a purge of cached data; pushes do not.
 */
#include "qvos/ui/qv_scene.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvClassDataGetter.h"
#include "qvos/ui/qv_residency.h"

namespace {

// The reverse animation of a pop always lasts this long, whatever the push used.
constexpr float kPopTransitionSeconds = 0.5f;

engine::Scene* gNewestScene = nullptr;  // never owned, only compared

engine::Director& director() {
    return engine::Director::getInstance();
}

// A scene that is not a QvScene has nowhere to keep a kind and is left alone; so is null, as
// dynamic_cast passes null through.
void setKind(engine::Scene* scene, QvScene::TRANSITION kind) {
    if (auto* qvScene = dynamic_cast<QvScene*>(scene)) {
        qvScene->setTransition(kind);
    }
}

// The running scene's kind onto `scene`; NONE when the running scene is no QvScene (a
// transition still in progress) or there is none.
void inheritKind(engine::Scene* scene) {
    auto* qvScene = dynamic_cast<QvScene*>(scene);
    if (!qvScene) {
        return;
    }
    // Inheriting keeps a later pop matched to the original push. If A was pushed with
    // SLIDE_IN_LEFT and B replaces it with inherit, B also holds SLIDE_IN_LEFT, so popping B
    // brings the scene below in from the right, as popping A would have done.
    auto* running = dynamic_cast<QvScene*>(QvClassDataGetter::getSceneRunning());
    qvScene->setTransition(running ? running->getTransition() : QvScene::NONE);
}

// The engine transition that shows `scene` the way `kind` says; null for NONE and unknown
// kinds (and when the transition cannot be made).
engine::Scene* makeTransition(QvScene::TRANSITION kind, float duration, engine::Scene* scene) {
    using engine::TransitionSlideIn;
    switch (kind) {
        case QvScene::SLIDE_IN_LEFT:
            return TransitionSlideIn::create(duration, scene, TransitionSlideIn::From::Left);
        case QvScene::SLIDE_IN_RIGHT:
            return TransitionSlideIn::create(duration, scene, TransitionSlideIn::From::Right);
        case QvScene::SLIDE_IN_TOP:
            return TransitionSlideIn::create(duration, scene, TransitionSlideIn::From::Top);
        case QvScene::SLIDE_IN_BOTTOM:
            return TransitionSlideIn::create(duration, scene, TransitionSlideIn::From::Bottom);
        case QvScene::PAGE_FORWARD:
            return engine::TransitionPageTurn::create(duration, scene, false);
        case QvScene::PAGE_BACKWARD:
            return engine::TransitionPageTurn::create(duration, scene, true);
        case QvScene::NONE:
            break;
    }
    return nullptr;
}

// The kind whose animation undoes `kind`.
QvScene::TRANSITION reverseOf(QvScene::TRANSITION kind) {
    // The pairs are symmetric: reversing twice gives the first kind back. NONE stays NONE, for
    // which makeTransition returns null, and the pop then has no animation.
    switch (kind) {
        case QvScene::SLIDE_IN_LEFT:
            return QvScene::SLIDE_IN_RIGHT;
        case QvScene::SLIDE_IN_RIGHT:
            return QvScene::SLIDE_IN_LEFT;
        case QvScene::SLIDE_IN_TOP:
            return QvScene::SLIDE_IN_BOTTOM;
        case QvScene::SLIDE_IN_BOTTOM:
            return QvScene::SLIDE_IN_TOP;
        case QvScene::PAGE_FORWARD:
            return QvScene::PAGE_BACKWARD;
        case QvScene::PAGE_BACKWARD:
            return QvScene::PAGE_FORWARD;
        case QvScene::NONE:
            break;
    }
    return QvScene::NONE;
}

// `kind` picks the animation of this replacement even with `inherit`; the flag only decides which
// kind the scene remembers for its later pop. When no transition can be made, the running scene
// and the newest scene stay as they are.
void replaceWith(QvScene::TRANSITION kind, engine::Scene* scene, bool inherit, float duration) {
    if (inherit) {
        inheritKind(scene);
    } else {
        setKind(scene, kind);
    }
    engine::Scene* wrapper = makeTransition(kind, duration, scene);
    if (!wrapper) {
        return;
    }
    qv_sceneReplace(wrapper, true);
    // qv_sceneReplace has just recorded the wrapper as newest. Buttons belong to the inner scene,
    // so without this line their comparison would fail.
    qv_setNewestSceneForMenu(scene);
}

// Goes straight to the director and asks for no purge: the covered scene stays in the stack and is
// shown again after a pop.
void pushWith(QvScene::TRANSITION kind, engine::Scene* scene, float duration) {
    setKind(scene, kind);
    engine::Scene* wrapper = makeTransition(kind, duration, scene);
    if (!wrapper) {
        return;
    }
    director().pushScene(wrapper);
    qv_setNewestSceneForMenu(scene);
}

}  // namespace

// [SECTION] Newest scene and engine slots

engine::Scene* qv_setNewestSceneForMenu(engine::Scene* scene) {
    gNewestScene = scene;
    return scene;
}

engine::Scene* qv_getNewestSceneForMenu() {
    return gNewestScene;
}

engine::Scene*& qv_sceneGetRunning() {
    return QvClassDataGetter::getSceneRunning();
}
// The slot itself is returned by reference, so an assignment changes the director's state;
// qv_scenePopToLevel clears the next scene this way.
engine::Scene*& qv_sceneGetNext() {
    return QvClassDataGetter::getSceneNext();
}
std::vector<engine::Scene*>& qv_sceneGetSceneStack() {
    return QvClassDataGetter::getSceneStack();
}
bool& qv_sceneGetSendCleanupFlag() {
    return QvClassDataGetter::getSceneSendCleanupFlag();
}

std::string qv_sceneGetSceneStackString() {
    std::string text;
    for (engine::Scene* entry : qv_sceneGetSceneStack()) {
        if (!text.empty()) {
            text += ",";
        }
        auto* qvScene = dynamic_cast<QvScene*>(entry);
        text += qvScene ? qvScene->getSceneName() : "*null";
    }
    return text;
}

bool qv_sceneCanPop(const std::string& name) {
    for (engine::Scene* entry : qv_sceneGetSceneStack()) {
        auto* qvScene = dynamic_cast<QvScene*>(entry);
        if (qvScene && name == qvScene->getSceneName()) {
            return true;
        }
    }
    return false;
}

// [SECTION] Pops

void qv_scenePopToLevel(int level) {
    // This refers to the engine's live list, not a copy, so both scenes are read from it before
    // the pop shortens it.
    std::vector<engine::Scene*>& stack = qv_sceneGetSceneStack();
    if (level <= 0) {
        __QVLOG(__FILE__, __LINE__)
        (QV_GBKC("超出场景栈界限level=%d：%s"), level, qv_sceneGetSceneStackString().c_str());
        // Level 0 ends the application; a negative level is a caller's mistake that must not
        // end it as well, so it stops at the message.
        if (level == 0) {
            director().popToSceneStackLevel(0);
        }
        return;
    }
    // `level` is at least 1 here, so the cast cannot wrap. A level equal to the size already keeps
    // every scene.
    if (static_cast<size_t>(level) >= stack.size()) {
        return;
    }
    // With the stack A, B, C, D and level 2, `leaving` is C and `uncovered` is B. One animation
    // covers the whole pop: it undoes the kind stored on C, the scene that once covered B, and D's
    // kind plays no part.
    engine::Scene* leaving = stack[static_cast<size_t>(level)];
    engine::Scene* uncovered = stack[static_cast<size_t>(level) - 1];
    qv_setNewestSceneForMenu(uncovered);
    auto* leavingQv = dynamic_cast<QvScene*>(leaving);
    // Without a QvScene there is no stored kind to reverse, so the pop is made without animation.
    if (!leavingQv) {
        director().popToSceneStackLevel(level);
        return;
    }
    // Made before the pop: the transition takes over the scene that is running now.
    engine::Scene* transition =
        makeTransition(reverseOf(leavingQv->getTransition()), kPopTransitionSeconds, uncovered);
    director().popToSceneStackLevel(level);
    if (transition) {
        // The uncovered scene must not be exited and cleaned up as an overtaken next scene:
        // the transition is about to show it.
        qv_sceneGetNext() = nullptr;
        director().replaceScene(transition);
    }
}

void qv_scenePop() {
    size_t size = qv_sceneGetSceneStack().size();
    // With one scene left the computed level would be 0, which logs the stack as out of bounds.
    // Calling the engine directly avoids that message, and the newest scene keeps its value.
    if (size <= 1) {
        director().popScene();
        return;
    }
    qv_scenePopToLevel(static_cast<int>(size) - 1);
}

void qv_scenePopBack(int n) {
    int size = static_cast<int>(qv_sceneGetSceneStack().size());
    // With 5 scenes and n = 2 the level is 3. Zero or a negative n gives a level of at least the
    // size, which qv_scenePopToLevel ignores.
    if (n >= size) {
        return;
    }
    qv_scenePopToLevel(size - n);
}

void qv_scenePopToRoot() {
    // Only stack[0] stays, and the animation undoes the kind stored on stack[1].
    qv_scenePopToLevel(1);
}

void __qv_scenePopToClass(const std::string& name) {
    std::vector<engine::Scene*>& stack = qv_sceneGetSceneStack();
    // Searched from the top down, so the nearest match wins. The level is the index plus one
    // because the matching scene itself is kept: for names A, B, A, C, a search for A stops at
    // index 2 and pops to level 3, removing only C. A match at the top gives the full size, and
    // nothing is popped.
    for (size_t k = stack.size(); k-- > 0;) {
        auto* qvScene = dynamic_cast<QvScene*>(stack[k]);
        if (qvScene && name == qvScene->getSceneName()) {
            qv_scenePopToLevel(static_cast<int>(k) + 1);
            return;
        }
    }
}

// [SECTION] Replace and push

void qv_sceneReplace(engine::Scene* scene, bool inherit) {
    // Without `inherit` the scene keeps the kind it already holds. The running scene's kind is
    // read before the director is told of the change.
    if (inherit) {
        inheritKind(scene);
    }
    director().replaceScene(scene);
    qv_setNewestSceneForMenu(scene);
    // The outgoing screen's sheets, fonts and particle textures are not needed any more.
    qv_gatePurgeWhenSceneSettles();
}

// Stores no kind: a later pop reverses whatever kind the scene holds by then.
void qv_scenePush(engine::Scene* scene) {
    director().pushScene(scene);
    qv_setNewestSceneForMenu(scene);
}

// As in the other replaces below, the name fixes the animation shown now, with or without
// `inherit`.
void qv_sceneReplaceSlideInLeft(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::SLIDE_IN_LEFT, scene, inherit, duration);
}
void qv_sceneReplaceSlideInRight(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::SLIDE_IN_RIGHT, scene, inherit, duration);
}
void qv_sceneReplaceSlideInTop(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::SLIDE_IN_TOP, scene, inherit, duration);
}
void qv_sceneReplaceSlideInBottom(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::SLIDE_IN_BOTTOM, scene, inherit, duration);
}
void qv_sceneReplacePageForward(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::PAGE_FORWARD, scene, inherit, duration);
}
void qv_sceneReplacePageBackward(engine::Scene* scene, bool inherit, float duration) {
    replaceWith(QvScene::PAGE_BACKWARD, scene, inherit, duration);
}

// The stored SLIDE_IN_LEFT makes a later pop bring the covered scene in from the right; the other
// pushes pair up in the same way through reverseOf. `duration` applies to the push alone.
void qv_scenePushSlideInLeft(engine::Scene* scene, float duration) {
    pushWith(QvScene::SLIDE_IN_LEFT, scene, duration);
}
void qv_scenePushSlideInRight(engine::Scene* scene, float duration) {
    pushWith(QvScene::SLIDE_IN_RIGHT, scene, duration);
}
void qv_scenePushSlideInTop(engine::Scene* scene, float duration) {
    pushWith(QvScene::SLIDE_IN_TOP, scene, duration);
}
void qv_scenePushSlideInBottom(engine::Scene* scene, float duration) {
    pushWith(QvScene::SLIDE_IN_BOTTOM, scene, duration);
}
void qv_scenePushPageForward(engine::Scene* scene, float duration) {
    pushWith(QvScene::PAGE_FORWARD, scene, duration);
}
void qv_scenePushPageBackward(engine::Scene* scene, float duration) {
    pushWith(QvScene::PAGE_BACKWARD, scene, duration);
}

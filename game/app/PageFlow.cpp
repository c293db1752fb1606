/*
 * Splits a delayed scene change in two: startPanelHide decides whether a request goes ahead, and
 * only then does scheduleChange run a delay-then-call sequence on the screen. The tag on that
 * sequence is the only record of a pending change, so it also serves as the lock against repeats.
 */
#include "game/app/PageFlow.h"

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionSequence.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"

void PageFlow::replaceAtOnce(QvScene* next) {
    PageData::menuMusic();
    qv_sceneReplace(next, true);
}

bool PageFlow::isChangePending(const engine::Node* screen) {
    return screen && screen->getActionByTag(kAfterPanelActionTag) != nullptr;
}

bool PageFlow::startPanelHide(engine::Node* screen, engine::Node* panel) {
    if (!screen || isChangePending(screen)) {
        return false;
    }
    // A null panel skips the hide animation, yet the change still waits the full delay.
    if (panel) {
        PageData::layerAction(panel, 2);
    }
    return true;
}

void PageFlow::scheduleChange(engine::Node* screen, std::function<void()> change) {
    engine::Action* pending = engine::Sequence::create(engine::DelayTime::create(kAfterPanelDelay),
                                                       engine::CallFunc::create(std::move(change)));
    pending->setTag(kAfterPanelActionTag);
    screen->runAction(pending);
}

void PageFlow::replaceAfterPanel(engine::Node* screen, engine::Node* panel, SceneFactory makeNext) {
    afterPanel(screen, panel, [makeNext] { qv_sceneReplace(makeNext(), true); });
}

void PageFlow::popAfterPanel(engine::Node* screen, engine::Node* panel) {
    afterPanel(screen, panel, [] { qv_scenePop(); });
}

void PageFlow::popThenReplaceAfterPanel(engine::Node* screen, engine::Node* panel,
                                        SceneFactory makeNext) {
    afterPanel(screen, panel, [makeNext] {
        // The pop goes first: replacing before it would swap the pushed screen and not the one
        // below it.
        qv_scenePop();
        qv_sceneReplace(makeNext(), true);
    });
}

/*
 * Turns the last drawn frame into a backdrop sprite; a null screen also gives null, but only after
 * the snapshot was taken.
 */
#include "game/app/StillBackground.h"

#include "engine/actions/ActionFade.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_snapshot.h"

QvSprite* StillBackground::addTo(engine::Node* screen, bool dim) {
    QvSprite* still = qv_snapShootSprite(true);
    if (!still || !screen) {
        return nullptr;
    }
    screen->addChild(still, kZOrder);
    if (dim) {
        still->runAction(engine::FadeTo::create(kDimDuration, kDimmedOpacity));
    }
    return still;
}

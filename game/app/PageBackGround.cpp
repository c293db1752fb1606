/*
 * Builds the menus' shared backdrop; when the picture cannot be created the layer goes without it
 * and init() still succeeds.
 */
#include "game/app/PageBackGround.h"

#include "game/app/PageScene.h"
#include "qvos/ui/QvSprite.h"

QvScene* PageBackGround::getQvScene() {
    return pageSceneOf(this);
}

bool PageBackGround::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    if (QvSprite* background = QvSprite::create(kBackgroundPicture)) {
        addChild(background, kBackgroundZOrder);
    }
    return true;
}

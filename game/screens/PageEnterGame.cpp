#include "game/screens/PageEnterGame.h"

#include "game/app/PageScene.h"

QvScene* PageEnterGame::createScene() {
    return createPageScene<PageEnterGame>("PageEnterGame", &PageEnterGame::createScene);
}

QvScene* PageEnterGame::getQvScene() {
    return pageSceneOf(this);
}

#include "game/screens/PageHelp.h"

#include "game/app/PageScene.h"

QvScene* PageHelp::createScene() {
    return createPageScene<PageHelp>("PageHelp", &PageHelp::createScene);
}

QvScene* PageHelp::getQvScene() {
    return pageSceneOf(this);
}

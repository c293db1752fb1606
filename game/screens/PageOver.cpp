#include "game/screens/PageOver.h"

#include "game/app/PageScene.h"

QvScene* PageOver::createScene() {
    return createPageScene<PageOver>("PageOver", &PageOver::createScene);
}

QvScene* PageOver::getQvScene() {
    return pageSceneOf(this);
}

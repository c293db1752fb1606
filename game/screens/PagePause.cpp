#include "game/screens/PagePause.h"

#include "game/app/PageScene.h"

QvScene* PagePause::createScene() {
    return createPageScene<PagePause>("PagePause", &PagePause::createScene);
}

QvScene* PagePause::getQvScene() {
    return pageSceneOf(this);
}

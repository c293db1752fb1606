#include "game/screens/PageLevelBag.h"

#include "game/app/PageScene.h"

QvScene* PageLevelBag::createScene() {
    return createPageScene<PageLevelBag>("PageLevelBag", &PageLevelBag::createScene);
}

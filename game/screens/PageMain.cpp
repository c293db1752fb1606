#include "game/screens/PageMain.h"

#include "game/app/PageScene.h"

QvScene* PageMain::createScene() {
    return createPageScene<PageMain>("PageMain", &PageMain::createScene);
}

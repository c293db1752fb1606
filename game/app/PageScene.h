#pragma once
// How every screen of the game builds its scene: one QvScene named after the screen class,
// whose clone callback builds the same screen again, holding one freshly built screen layer
// sized to the window. Screens call createPageScene from their static createScene.

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/app/PageSceneFwd.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvStackInfo.h"
#include "qvos/ui/qv_version.h"

// The debug line that names a new scene and, when the build records creation sites, where it
// was made. Shared by every createPageScene.
void logPageSceneCreation(const char* className, const QvStackInfo& site);

// The QvScene that holds `page` (the scene at the root of its parents), or null when the page
// is not in a QvScene.
QvScene* pageSceneOf(const engine::Node* page);

// Checks the framework version, then builds the scene: name `className`, clone callback
// `createScene` (the screen's own createScene), and a new Page sized to the window as the only
// child. The page is added before its init() runs, so its build may already reach its scene.
// Null only when the scene itself cannot be made.
//
// `creator` is the code that asked for the screen: QvStackInfo::getInfoByStackLevel(1) taken in
// the screen's createScene, the caller of that function. Taken there and not here, because the
// compiler may turn createScene's call of this function into a jump, leaving no frame of
// createScene's own on the stack.
template <class Page>
QvScene* createPageScene(const char* className, QvScene* (*createScene)(),
                         const QvStackInfo& creator) {
    qv_checkVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR);
    logPageSceneCreation(className, creator);
    QvScene* scene = QvScene::create();
    if (!scene) {
        return nullptr;
    }
    scene->setSceneName(className);
    scene->setCloneCallback(createScene);
    Page* page = new Page();
    page->setContentSize(engine::Director::getInstance().getWinSize());
    scene->addChild(page);
    page->init();
    page->autorelease();
    return scene;
}

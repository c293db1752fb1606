/*
 * Records where in the code a scene was created, and makes further scenes of the same screen
 * through the stored callback instead of copying itself.
 */
#include "qvos/ui/QvScene.h"

#include "qvos/ui/QvStackInfo.h"

QvScene* QvScene::create() {
    QvScene* scene = new QvScene();
    return engine::autoreleaseIfInitialised(scene, scene->init());
}

QvScene::~QvScene() = default;

bool QvScene::init() {
    // When the base fails, create() yields no scene, so the stack is not examined.
    if (!engine::Scene::init()) {
        return false;
    }
    // Level 2: the code that called create().
    QvStackInfo creator = QvStackInfo::getInfoByStackLevel(2);
    // Copied into members, since the record is local to this call.
    creationFile_ = creator.file;
    creationLine_ = creator.line;
    return true;
}

engine::Clonable* QvScene::clone() const {
    return cloneScene();
}

QvScene* QvScene::cloneScene() const {
    return cloneCallback_();
}

const char* QvScene::getSceneName() const {
    return sceneName_.c_str();
}

void QvScene::setSceneName(const std::string& name) {
    sceneName_ = name;
}

void QvScene::onEnter() {
    engine::Scene::onEnter();
}

void QvScene::onExit() {
    engine::Scene::onExit();
}

/*
 * Lays two still pictures on a layer and slides a back button in over them; pressing it builds a
 * new main menu scene and hands it to PageFlow.
 */
#include "game/screens/PageHelp.h"

#include "engine/actions/ActionMove.h"
#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_screen.h"

QvScene* PageHelp::createScene() {
    return createPageScene<PageHelp>("PageHelp", &PageHelp::createScene,
                                     QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageHelp::getQvScene() {
    return pageSceneOf(this);
}

bool PageHelp::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    PageData* data = PageData::getInstance();
    // The flag is kept in PageData and shared with the level selection, so music already playing
    // goes on instead of starting over.
    if (!data->menuMusicOn) {
        QvPlayer::getInstance()->playBackgroundMusic("music/bg.mp3", true);
        data->menuMusicOn = true;
    }
    addChild(QvSprite::create("p16-01.png"));
    addChild(QvSprite::create("p16-02.png1"));

    backButton_ = QvMenu::createWithImage("p16-03.png1", "", "");
    if (backButton_) {
        backButton_->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
        // Read before the button is moved off to the right, because the slide has to end at the
        // place it was created with.
        const engine::Vec2 target = backButton_->getPosition();
        backButton_->setPosition(
            qv_vsX() + qv_vsWidth() + backButton_->getContentSize().width / 2.f, target.y);
        backButton_->runAction(engine::MoveTo::create(kBackArrives, target));
        addChild(backButton_);
        PageData::menuAction(backButton_, kBackBreathes);
    }
    return true;
}

void PageHelp::onMenuClick(QvMenu*) {
    PageFlow::replaceAtOnce(PageMain::createScene());
}

/*
 * Builds the pause layer in init and then reacts to its buttons. The dimmed still, the currency
 * bar and the panel are stacked first; the title and buttons are placed relative to the panel
 * picture, and the finished panel is animated in. Taps arrive in onMenuClick, which either acts in
 * place or hands the panel to PageFlow together with the scene change to make. PageData supplies
 * the coins shown here and carries the values a restart has to clear.
 */
#include "game/screens/PagePause.h"

#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/app/StillBackground.h"
#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageLevelBag.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_share.h"

namespace {

constexpr const char* kPanelPicture = "p6-02.png1";
constexpr const char* kTitlePicture = "p12-01.png1";
constexpr const char* kClosePicture = "p6-01.png1";
// Behind the title and buttons, which are added at the default order 0.
constexpr int kPanelPictureZOrder = -1;
// The bar is added before the panel but must stay above it where they meet.
constexpr int kCurrencyBarZOrder = 1;

// The index is the button's tag minus one. The first button has its own picture because p12-01 is
// the title; the rest follow the index, so i = 1 gives p12-02.png1 and i = 5 gives p12-06.png1.
std::string buttonPicture(int i) {
    if (i == 0) {
        return kClosePicture;
    }
    return qv_format("p12-%02d.png1", i + 1);
}

std::string coinsText() {
    return std::to_string(PageData::getInstance()->coins);
}

}  // namespace

QvScene* PagePause::createScene() {
    return createPageScene<PagePause>("PagePause", &PagePause::createScene,
                                      QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PagePause::getQvScene() {
    return pageSceneOf(this);
}

// Tag 6 reads slot 5; tags 0 and 7 give null, as does a button that could not be created.
QvMenu* PagePause::getButton(int tag) const {
    return tag >= 1 && tag <= kButtonCount ? buttons_[tag - 1] : nullptr;
}

bool PagePause::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The round as it was last drawn, dimmed.
    stillPicture_ = StillBackground::addTo(this, true);

    PageData::getInstance()->curScreen = PageData::kPauseScreen;
    currencyBar = BoardLayer::create();
    if (currencyBar) {
        addChild(currencyBar, kCurrencyBarZOrder);
    }
    scheduleUpdate();

    panel_ = engine::Layer::create();
    addChild(panel_);
    panelPicture_ = QvSprite::create(kPanelPicture);
    panel_->addChild(panelPicture_, kPanelPictureZOrder);
    title_ = QvSprite::create(kTitlePicture);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture_, kTitlePicture, title_);
    panel_->addChild(title_);
    addButtons();

    // Started once the panel is filled: the contents are its children, so they move and scale with
    // it as one piece.
    PageData::layerAction(panel_, 1);
    return true;
}

void PagePause::addButtons() {
    for (int i = 0; i < kButtonCount; ++i) {
        const std::string picture = buttonPicture(i);
        QvMenu* button = QvMenu::createWithImage(picture, "", "");
        // A button that cannot be created leaves its slot null, and the others keep their tags
        // because those come from i.
        if (!button) {
            continue;
        }
        button->setTag(i + 1);
        button->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
        qv_gatePositionRelateTo(kPanelPicture, panelPicture_, picture, button);
        panel_->addChild(button);
        PageData::menuAction(button, 0.f);
        buttons_[i] = button;
    }
}

void PagePause::onEnter() {
    QvPlayer::getInstance()->stopBackgroundMusic();
    engine::Layer::onEnter();
}

void PagePause::update(float) {
    if (currencyBar && currencyBar->coinLabel) {
        // Set again on each update, so a change of the balance made while paused shows without a
        // notification.
        currencyBar->coinLabel->setString(coinsText());
    }
}

void PagePause::onMenuClick(QvMenu* button) {
    PageData::menuMusic();
    switch (button->getTag()) {
        case kShareTag:
            qv_shareScreen();
            break;
        case kMoreAppsTag:
            qv_adShowMoreApps();
            break;
        case kCloseTag:
        case kResumeTag:
            // The round below is uncovered as it was; its enter handling restarts its music.
            PageFlow::popAfterPanel(this, panel_);
            break;
        case kRestartTag:
            PageFlow::afterPanel(this, panel_, [] {
                // A fresh round of the same level: nothing carried over from a continue.
                PageData* data = PageData::getInstance();
                // Cleared before the new round is created, so nothing read during its construction
                // sees the old values.
                data->lastScore = 0;
                data->continueTime = 0.f;
                QvScene* round = PageGame::createScene();
                // The pop takes this screen off first, so that the replace hits the round below
                // it. The callback captures nothing and so does not depend on this layer still
                // existing.
                qv_scenePop();
                qv_sceneReplace(round, true);
            });
            break;
        case kQuitTag:
            PageFlow::afterPanel(this, panel_, [] {
                QvScene* levels = PageLevelBag::createScene();
                qv_scenePop();
                qv_sceneReplace(levels, true);
            });
            break;
        default:
            break;
    }
}

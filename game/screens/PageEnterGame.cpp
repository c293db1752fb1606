/*
 * Builds the panel shown before a round and runs buying, starting and unlocking on it. init() lays
 * out the panel head first and then the buttons, because each button is placed relative to the
 * panel picture. Presses reach buyMenu(), which tells the buttons apart by their tags, so locking
 * and unlocking a prop is largely a change of tag. Counts, balances and unlock progress live in
 * PageData and are saved after a change, while the labels are updated by hand. inputEnabled is the
 * shared gate: leaving, starting a round and a running unlock close it, and the end of an unlock
 * opens it again.
 */
#include "game/screens/PageEnterGame.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/ActionTint.h"
#include "engine/director/Director.h"
#include "game/app/PageFlow.h"
#include "game/app/PageScene.h"
#include "game/app/StillBackground.h"
#include "game/round/FlowWord.h"
#include "game/round/My.h"
#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageLevelBag.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using namespace engine;

constexpr const char* kPanelPicture = "p6-02.png1";
constexpr const char* kClosePicture = "p6-01.png1";
constexpr const char* kPlatePicture = "p6-03.png1";
constexpr const char* kLockPicture = "p6-11-01.png";
constexpr const char* kLockNoticePicture = "p6-13.png";
constexpr const char* kUnlockNoticePicture = "p6-14.png";
constexpr const char* kLevelFont = "fonts/j-64.fnt";
constexpr const char* kPropFont = "fonts/j-32.fnt";
constexpr const char* kLevelFontKey = "Enter等级fnt";
constexpr const char* kPropFontKey = "Enter锁fnt";
constexpr const char* kLockOffsetKey = "Enter锁offs";
constexpr const char* kFlightParticle = "particle/daimond.plist";
constexpr const char* kUnlockParticle = "particle/levelOpen.plist";
constexpr const char* kLevelBagScene = "PageLevelBag";

constexpr int kCoinProps = PageEnterGame::kCoinProps;
constexpr float kCountFactor[PageEnterGame::kPropCount] = {0.8f,  0.8f,  0.8f, 0.8f,
                                                           0.76f, 0.76f, 0.76f};
constexpr float kFlightStartFactor = 1.37f;
// Has to stay below kPropsFlightWait (0.5 s), so that the sparkles have reached the start button
// before the panel hides.
constexpr float kFlightDuration = 0.45f;
constexpr int kFlowWordZOrder = 10;
constexpr int kLabelZOrder = 1;
constexpr int kUnlockParticleZOrder = 3;
constexpr int kLockNoticeZOrder = 10;

// The unlock: the overlay's notice blinks for this long, then its pieces leave.
constexpr float kUnlockNoticeWait = 1.f;
constexpr float kBlinkStep = 0.2f;
constexpr float kUnlockNoticeLeave = 0.2f;
// 1 + 4 * 0.2 + 0.2 = 2 s, the length of the sequence that playUnlock() gives the notice and the
// picture. The overlay is removed by a separate timer, so the two must change together.
constexpr float kUnlockOverlayTime = kUnlockNoticeWait + 4 * kBlinkStep + kUnlockNoticeLeave;
constexpr float kUnlockParticleDelay = 0.3f;
constexpr float kLockDropDelay = 0.8f;
constexpr float kLockSqueeze = 0.2f;
constexpr float kLockBurst = 0.3f;
constexpr float kUnlockTint = 0.8f;

// The locked-prop notice: in, a wait, two blinks, out.
constexpr float kLockNoticeIn = 0.3f;
constexpr float kLockNoticeWait = 1.f;
constexpr float kLockNoticeOut = 0.2f;

bool isDiamondProp(int i) {
    return i >= kCoinProps;
}

// Coin props cost 100, 300, 500 and 700 for i = 0..3; the diamond props cost 1.
int priceOf(int i) {
    return isDiamondProp(i) ? 1 : 100 + 200 * i;
}

std::string propPicture(int i, bool unlocked) {
    // The picture numbers run with those of the buttons: prop 0 has button p6-04 and the pictures
    // p6-04-01 (unlocked) and p6-04-02 (locked).
    return qv_format(unlocked ? "p6-%02d-01.png1" : "p6-%02d-02.png1", i + 4);
}

// Styles a label made with a `points`-point font from the font record under `key`.
void styleLabel(QvLabel* label, const char* key, float points) {
    const My::FontRecord record = My::IFnt(key);
    My::applyFont(label, record);
    // The font is drawn at `points`, so the ratio brings it to the recorded size: a record of 32
    // on the 64-point font gives a scale of 0.5.
    label->setScale(static_cast<float>(record.size) / points);
}

// The lock hangs this far from its prop's centre: the two numbers of the INI key, "x,y".
Vec2 lockOffset() {
    const std::string text = My::istr(kLockOffsetKey);
    const size_t comma = text.find(',');
    // atof stops at the first character that is not part of a number, so the comma ends x without
    // cutting the text.
    const float x = static_cast<float>(std::atof(text.c_str()));
    const float y =
        comma == std::string::npos ? 0.f : static_cast<float>(std::atof(text.c_str() + comma + 1));
    return Vec2{x, y};
}

// Twice down to `low` and back to full, kBlinkStep each.
FiniteTimeAction* blinkTwice(unsigned char low) {
    return Sequence::create(FadeTo::create(kBlinkStep, low), FadeTo::create(kBlinkStep, 255),
                            FadeTo::create(kBlinkStep, low), FadeTo::create(kBlinkStep, 255));
}

FiniteTimeAction* after(float delay, std::function<void()> call) {
    return Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(call)));
}

}  // namespace

QvScene* PageEnterGame::createScene() {
    return createPageScene<PageEnterGame>("PageEnterGame", &PageEnterGame::createScene,
                                          QvStackInfo::getInfoByStackLevel(1));
}

QvScene* PageEnterGame::getQvScene() {
    return pageSceneOf(this);
}

bool PageEnterGame::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The scene being left is still the running one while this screen is built.
    if (auto* running = dynamic_cast<QvScene*>(Director::getInstance().getRunningScene())) {
        // Read before addBackground(), which chooses its variant by this name.
        previousSceneName_ = running->getSceneName();
    }
    addBackground();

    PageData* data = PageData::getInstance();
    data->curScreen = PageData::kLevelEntryScreen;
    currencyBar = BoardLayer::create();
    if (currencyBar) {
        addChild(currencyBar);
    }

    panel = engine::Layer::create();
    addChild(panel);
    addPanelHead();
    // Set before the buttons are built: addProp() may turn it off again for a pending unlock, and
    // setting it after the loop would undo that.
    inputEnabled = true;
    // One pass more than there are props: e = 0..6 are the props and e = 7 is the start button.
    for (int e = 0; e <= kPropCount; ++e) {
        addButton(e);
    }
    PageData::layerAction(panel, 1);
    return true;
}

void PageEnterGame::addBackground() {
    background_ = StillBackground::addTo(this, previousSceneName_ == kLevelBagScene);
}

void PageEnterGame::addPanelHead() {
    panelPicture_ = QvSprite::create(kPanelPicture);
    panel->addChild(panelPicture_);

    closeButton_ = QvMenu::createWithImage(kClosePicture, "", "");
    if (closeButton_) {
        closeButton_->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
        qv_gatePositionRelateTo(kPanelPicture, panelPicture_, kClosePicture, closeButton_);
        panel->addChild(closeButton_);
        PageData::menuAction(closeButton_, 0.f);
    }

    levelPlate_ = QvSprite::create(kPlatePicture);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture_, kPlatePicture, levelPlate_);
    panel->addChild(levelPlate_);

    levelLabel_ =
        QvLabel::createWithBMFont(kLevelFont, qv_format("%d", PageData::getInstance()->curLevel));
    if (levelLabel_) {
        // Anchored at its left edge, so a longer number grows to the right from the plate's
        // position.
        levelLabel_->setAnchorPoint(Vec2{0.f, 0.5f});
        levelLabel_->setPosition(levelPlate_->getPosition());
        styleLabel(levelLabel_, kLevelFontKey, 64.f);
        panel->addChild(levelLabel_);
    }
}

void PageEnterGame::addButton(int e) {
    const std::string name = qv_format("p6-%02d.png1", e + 4);
    QvMenu* button = QvMenu::createWithImage(name, "", "");
    if (!button) {
        return;
    }
    // The tag decides what a press does in buyMenu(). Props get 1..7 and the start button 8, which
    // has to equal kStartTag.
    button->setTag(e + 1);
    button->setMenuCallback([this](QvMenu* pressed) { buyMenu(pressed); });
    qv_gatePositionRelateTo(kPanelPicture, panelPicture_, name, button);
    panel->addChild(button);
    // The start button has no entry in props_; passing its index to addProp() would write past the
    // end of the array.
    if (e == kPropCount) {
        startButton_ = button;
    } else {
        addProp(e, button);
    }
    PageData::menuAction(button, 0.f);
}

void PageEnterGame::addProp(int i, QvMenu* button) {
    PageData* data = PageData::getInstance();
    Prop& prop = props_[i];
    prop.button = button;
    propPrice[i] = priceOf(i);
    const Vec2 at = button->getPosition();
    const float width = button->getContentSize().width;

    prop.count = QvLabel::createWithBMFont(kPropFont, qv_format("+%d", data->propCount[i]));
    if (prop.count) {
        prop.count->setPosition(at.x - kCountFactor[i] * width, at.y);
        // dealWithNum() finds the label by this tag. Tags 10..16 keep clear of the buttons (1..8),
        // the notice (50) and the locked props (100..106).
        prop.count->setTag(i + kCountTagBase);
        styleLabel(prop.count, kPropFontKey, 32.f);
        panel->addChild(prop.count, kLabelZOrder);
    }
    prop.price = QvLabel::createWithBMFont(kPropFont, qv_format("%d", propPrice[i]));
    if (prop.price) {
        prop.price->setPosition(at.x + 10.f, at.y);
        panel->addChild(prop.price, kLabelZOrder);
    }

    // A prop is locked while the two values are equal. playUnlock() raises propUnlockSeen by one,
    // so with a level of 5 the pair goes from 5/5 to 6/5 and the next visit builds the prop
    // unlocked.
    const bool locked = data->propUnlockSeen[i] == data->propUnlockLevel[i];
    if (locked) {
        const Color3B grey{kLockedGrey, kLockedGrey, kLockedGrey};
        // A tag outside 1..8 makes buyMenu() show the notice instead of selling.
        button->setTag(i + kLockedTagBase);
        button->setColor(grey);
        for (QvLabel* label : {prop.count, prop.price}) {
            if (label) {
                label->setColor(grey);
            }
        }
    }
    const std::string pictureName = propPicture(i, !locked);
    prop.picture = QvSprite::create(pictureName);
    qv_gatePositionRelateTo(kPanelPicture, panelPicture_, pictureName, prop.picture);
    panel->addChild(prop.picture);
    if (!locked) {
        return;
    }

    prop.lock = QvSprite::create(kLockPicture);
    // Hung by the middle of its top edge, so it swings around that point and lockOffset() places
    // the top, not the centre.
    prop.lock->setAnchorPoint(Vec2{0.5f, 1.f});
    prop.lock->setPosition(prop.picture->getPosition() + lockOffset());
    panel->addChild(prop.lock, kLabelZOrder);
    // The four turns add up to zero (20 - 20 - 20 + 20), so the endless repeat does not drift.
    prop.lock->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(0.5f, 20.f), RotateBy::create(0.5f, -20.f),
                         RotateBy::create(0.5f, -20.f), RotateBy::create(0.5f, 20.f))));

    // Passing the prop's level opens the next one; the first visit after that unlocks it.
    const int nextLevel = data->propUnlockLevel[i] + 1;
    // levelUnlocked is indexed from 0: for an unlock level of 5 the next level is 6, found at
    // index 5. The range test keeps a value at either end from reading outside the array.
    if (nextLevel >= 1 && nextLevel <= SaveRecord::kLevelCount &&
        data->levelUnlocked[nextLevel - 1] == 1) {
        // Stays off until finishUnlock(), about 4.3 s later: 1 s of delay, 2 s of overlay and 1.3
        // s for the lock.
        inputEnabled = false;
        runAction(after(kUnlockDelay, [this, i] { playUnlock(i); }));
    }
}

void PageEnterGame::onMenuClick(QvMenu*) {
    PageData::menuMusic();
    if (!inputEnabled) {
        return;
    }
    // Leaving: a buy or start during the hide would spend for a screen that is going away.
    inputEnabled = false;
    PageFlow::replaceAfterPanel(this, panel, &PageLevelBag::createScene);
}

void PageEnterGame::buyMenu(QvMenu* button) {
    PageData::menuMusic();
    if (!inputEnabled || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag >= 1 && tag <= kPropCount) {
        buyProp(tag - 1);
    } else if (tag == kStartTag) {
        startRound();
    } else {
        showLockNotice();
    }
}

void PageEnterGame::buyProp(int i) {
    PageData* data = PageData::getInstance();
    const int price = propPrice[i];
    // A reference into PageData, so the subtraction below changes the player's balance itself.
    // With 600 coins, prop 2 (500) leaves 100.
    int& balance = isDiamondProp(i) ? data->diamonds : data->coins;
    if (balance < price) {
        if (isDiamondProp(i)) {
            qv_msgBox("", "Out of Diamond");
        }
        return;
    }
    balance -= price;
    if (currencyBar) {
        QvLabel* label = isDiamondProp(i) ? currencyBar->diamondLabel : currencyBar->coinLabel;
        if (label) {
            label->setString(qv_format("%d", balance));
            currencyBar->setFlowWord(label, qv_format("-%d", price));
        }
    }
    // Comes before the save, so the lower balance and the higher count are written together.
    dealWithNum(i, 1, "+1");
    data->save();
}

void PageEnterGame::startRound() {
    PageData* data = PageData::getInstance();
    // The props are taken now; a second press during the wait must not take them again.
    inputEnabled = false;
    float delay = 0.f;
    const Vec2 target = startButton_ ? startButton_->getPosition() : qv_vsCenter();
    for (int i = 0; i < kPropCount; ++i) {
        if (data->propCount[i] <= 0) {
            // Cleared explicitly, or a prop taken into an earlier round would still count as
            // taken.
            data->propTaken[i] = 0;
            continue;
        }
        dealWithNum(i, -1, "-1");
        if (QvParticle* spark = QvParticle::create(kFlightParticle)) {
            const QvMenu* from = props_[i].button;
            const Vec2 at = from ? from->getPosition() : target;
            const float width = from ? from->getContentSize().width : 0.f;
            spark->setPosition(at.x - kFlightStartFactor * width, at.y);
            addChild(spark);
            spark->runAction(
                Sequence::create(MoveTo::create(kFlightDuration, target), RemoveSelf::create()));
        }
        // Assigned, not added up: the sparkles fly at the same time, so three props wait 0.5 s
        // just as one does.
        delay = kPropsFlightWait;
        data->propTaken[i] = 1;
    }
    data->save();
    auto leave = [this] { PageFlow::afterPanel(this, panel, [this] { delayEnterGame(this); }); };
    if (delay > 0.f) {
        runAction(after(delay, leave));
    } else {
        // With no prop taken there is no flight to wait for.
        leave();
    }
}

void PageEnterGame::showLockNotice() {
    // Takes away a notice that is still showing, so quick presses do not pile them up.
    panel->removeChildByTag(kLockNoticeTag);
    QvSprite* notice = QvSprite::create(kLockNoticePicture);
    const float height = notice->getContentSize().height;
    const Vec2 centre = qv_vsCenter();
    notice->setTag(kLockNoticeTag);
    notice->setOpacity(0);
    // Starts three of its own heights above the centre. It drops in, waits, blinks twice, falls
    // out and removes itself after 0.3 + 1 + 0.8 + 0.2 = 2.3 s.
    notice->setPosition(centre.x, centre.y + 3.f * height);
    panel->addChild(notice, kLockNoticeZOrder);
    notice->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kLockNoticeIn, centre), FadeIn::create(kLockNoticeIn)),
        DelayTime::create(kLockNoticeWait), blinkTwice(150),
        Spawn::create(MoveTo::create(kLockNoticeOut, Vec2{centre.x, centre.y - 2.f * height}),
                      FadeOut::create(kLockNoticeOut)),
        RemoveSelf::create()));
}

void PageEnterGame::dealWithNum(int i, int delta, const std::string& text) {
    if (!inRange(i)) {
        return;
    }
    PageData* data = PageData::getInstance();
    // The count changes even when no label is found below. Saving is left to the caller, which
    // lets startRound() take several props with one save.
    data->propCount[i] += delta;
    auto* label = dynamic_cast<QvLabel*>(panel->getChildByTag(i + kCountTagBase));
    if (!label) {
        return;
    }
    label->setString(qv_format("+ %d", data->propCount[i]));
    FlowWord* word = FlowWord::create();
    if (!word) {
        return;
    }
    // Added before its position is worked out, because convertToNodeSpace() depends on where the
    // word hangs in the tree. The label's position is in panel coordinates and goes through world
    // space to get there.
    addChild(word, kFlowWordZOrder);
    const Vec2 onScreen = panel->convertToWorldSpace(label->getPosition());
    word->showWord(text, word->convertToNodeSpace(onScreen));
}

void PageEnterGame::delayEnterGame(engine::Node*) {
    PageData* data = PageData::getInstance();
    // Reset before the game scene is created, so the new page is built on cleared values.
    data->lastScore = 0;
    data->continueTime = 0.f;
    qv_sceneReplace(PageGame::createScene(), true);
}

void PageEnterGame::playUnlock(int i) {
    const Vec2 centre = qv_vsCenter();
    LayerColor* overlay = LayerColor::create(Color4B{125, 125, 125, 125});
    addChild(overlay, kUnlockOverlayZOrder);

    QvSprite* notice = QvSprite::create(kUnlockNoticePicture);
    notice->setPosition(centre.x + 50.f, centre.y);
    overlay->addChild(notice);
    QvSprite* picture = QvSprite::create(propPicture(i, true));
    // Leaves a gap of 10 units between the two pieces. With the notice at x = 400 and 200 wide, a
    // picture 60 wide lands at 400 - 100 - 30 - 10 = 260 and ends at 290, where the notice begins
    // at 300.
    picture->setPosition(notice->getPositionX() - notice->getContentSize().width / 2.f -
                             picture->getContentSize().width / 2.f - 10.f,
                         centre.y);
    overlay->addChild(picture);
    for (QvSprite* piece : {notice, picture}) {
        const Vec2 away{piece->getPositionX(), centre.y - 2.f * piece->getContentSize().height};
        piece->runAction(Sequence::create(DelayTime::create(kUnlockNoticeWait), blinkTwice(100),
                                          Spawn::create(MoveTo::create(kUnlockNoticeLeave, away),
                                                        FadeOut::create(kUnlockNoticeLeave))));
    }

    // The rest runs on the screen layer, which outlives the overlay and the lock.
    runAction(after(kUnlockOverlayTime, [this, i, overlay] {
        overlay->removeFromParent();
        PageData* data = PageData::getInstance();
        // Saved before the lock drops, so quitting during the rest of the animation does not play
        // the unlock again.
        data->propUnlockSeen[i] += 1;
        data->save();

        runAction(after(kUnlockParticleDelay, [this, i] {
            if (QvParticle* burst = QvParticle::create(kUnlockParticle)) {
                burst->setPosition(props_[i].picture->getPosition());
                burst->setAutoRemoveOnFinish(true);
                panel->addChild(burst, kUnlockParticleZOrder);
            }
        }));
        if (QvSprite* lock = props_[i].lock) {
            lock->runAction(Sequence::create(
                DelayTime::create(kLockDropDelay), ScaleTo::create(kLockSqueeze, 0.9f),
                Spawn::create(ScaleTo::create(kLockBurst, 2.f), FadeOut::create(kLockBurst))));
        }
        // Timed to the end of the lock's own sequence (0.8 + 0.2 + 0.3 = 1.3 s), but run on the
        // screen layer, so the lock is not removed from inside its own action.
        runAction(
            after(kLockDropDelay + kLockSqueeze + kLockBurst, [this, i] { finishUnlock(i); }));
    }));
}

void PageEnterGame::finishUnlock(int i) {
    Prop& prop = props_[i];
    if (prop.lock) {
        prop.lock->removeFromParent();
        // Forgotten along with the node, so getLock() does not hand out a removed sprite.
        prop.lock = nullptr;
    }
    prop.picture->setSpriteFrame(propPicture(i, true));
    // addProp() greys the button and labels but not the locked picture. The new frame starts at
    // the same grey so that the four turn white together.
    prop.picture->setColor(Color3B{kLockedGrey, kLockedGrey, kLockedGrey});
    for (Node* node :
         std::initializer_list<Node*>{prop.button, prop.picture, prop.count, prop.price}) {
        if (node) {
            node->runAction(TintTo::create(kUnlockTint, 255, 255, 255));
        }
    }
    if (prop.button) {
        // From here buyMenu() sells the prop: prop 3 goes from tag 103 to 4.
        prop.button->setTag(i + 1);
    }
    inputEnabled = true;
}

#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "game/app/PageSceneFwd.h"
#include "game/state/SaveRecord.h"

class BoardLayer;
class QvLabel;
class QvMenu;
class QvScene;
class QvStackInfo;
class QvSprite;

// The level entry: over a still picture of the screen it was opened from, a panel with the
// chosen level, the seven props with their owned counts and prices, a close and a start
// button. Props are bought here with coins or diamonds and the start button takes one of each
// owned prop into the round. A prop whose level has been passed plays its unlock here, once.
class PageEnterGame : public engine::Layer {
public:
    static constexpr int kPropCount = SaveRecord::kPropCount;
    // Props 0..3 are bought with coins (100 + 200 i), the others with one diamond each.
    static constexpr int kCoinProps = 4;
    // Tags: prop i is i + 1 while unlocked and i + 100 while locked; its count label in the
    // panel is i + 10; the locked-prop notice in the panel is 50.
    static constexpr int kStartTag = 8;
    static constexpr int kLockedTagBase = 100;
    static constexpr int kCountTagBase = 10;
    static constexpr int kLockNoticeTag = 50;
    // Drawing order of the unlock overlay on the screen layer.
    static constexpr int kUnlockOverlayZOrder = 200;
    // The look of a locked prop's button, labels and picture.
    static constexpr unsigned char kLockedGrey = 150;
    // From building the screen to the start of a prop's unlock animation.
    static constexpr float kUnlockDelay = 1.f;
    // The start button waits this long for the props' sparkles before the panel hides.
    static constexpr float kPropsFlightWait = 0.5f;

    // A new QvScene named "PageEnterGame" holding a new PageEnterGame.
    static QvScene* createScene();

    // The QvScene that holds this layer, or null while it is in none.
    virtual QvScene* getQvScene();

    // The close button: the click sound; while input is on, the level selection replaces this
    // screen after the panel.
    void onMenuClick(QvMenu* button);
    // Every prop button and the start button, told apart by tag: buys one prop, starts the
    // round, or shows the notice that a prop is still locked. Only while input is on.
    void buyMenu(QvMenu* button);
    // Changes the owned count of prop i by delta, shows it and floats `text` over it.
    void dealWithNum(int i, int delta, const std::string& text);
    // Starts a fresh round.
    void delayEnterGame(engine::Node* sender);

    // The currency bar of this screen, a child of the screen layer.
    BoardLayer* currencyBar = nullptr;
    // Price of each prop, in coins (props 0..3) or diamonds (4..6).
    int propPrice[kPropCount] = {};
    // Holds everything but the background and the currency bar.
    engine::Layer* panel = nullptr;
    // Buttons act only while it is true.
    bool inputEnabled = false;

    // [SECTION] The pieces of the panel (null until built)
    QvSprite* getBackground() const { return background_; }
    QvSprite* getPanelPicture() const { return panelPicture_; }
    QvMenu* getCloseButton() const { return closeButton_; }
    QvSprite* getLevelPlate() const { return levelPlate_; }
    QvLabel* getLevelLabel() const { return levelLabel_; }
    QvMenu* getStartButton() const { return startButton_; }
    QvMenu* getPropButton(int i) const { return inRange(i) ? props_[i].button : nullptr; }
    QvLabel* getCountLabel(int i) const { return inRange(i) ? props_[i].count : nullptr; }
    QvLabel* getPriceLabel(int i) const { return inRange(i) ? props_[i].price : nullptr; }
    QvSprite* getPropPicture(int i) const { return inRange(i) ? props_[i].picture : nullptr; }
    // The lock of prop i while it hangs there, else null.
    QvSprite* getLock(int i) const { return inRange(i) ? props_[i].lock : nullptr; }
    // The name of the scene that was running when this screen was built.
    const std::string& getPreviousSceneName() const { return previousSceneName_; }

protected:
    PageEnterGame() = default;
    bool init() override;

private:
    template <class Page>
    friend QvScene* createPageScene(const char*, QvScene* (*)(), const QvStackInfo&);

    // One prop's nodes, all in the panel; they live as long as the screen, but for the lock,
    // which its unlock removes (and forgets here).
    struct Prop {
        QvMenu* button = nullptr;
        QvLabel* count = nullptr;
        QvLabel* price = nullptr;
        QvSprite* picture = nullptr;
        QvSprite* lock = nullptr;
    };

    static bool inRange(int i) { return i >= 0 && i < kPropCount; }

    void addBackground();
    void addPanelHead();
    void addButton(int e);
    // The count, price, picture and (while locked) the lock of prop i next to its button.
    void addProp(int i, QvMenu* button);
    void buyProp(int i);
    void startRound();
    void showLockNotice();
    // The unlock of prop i, from the overlay to the prop's button turning white again.
    void playUnlock(int i);
    void finishUnlock(int i);

    std::string previousSceneName_;
    QvSprite* background_ = nullptr;
    QvSprite* panelPicture_ = nullptr;
    QvMenu* closeButton_ = nullptr;
    QvSprite* levelPlate_ = nullptr;
    QvLabel* levelLabel_ = nullptr;
    QvMenu* startButton_ = nullptr;
    Prop props_[kPropCount];
};

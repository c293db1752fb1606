#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "game/app/TouchLayer.h"
#include "game/state/SaveRecord.h"

class BoardLayer;
class QvMenu;
class QvParticle;
class QvScene;
class QvSprite;

namespace engine {
class Node;
}

// A calendar day as the daily reward compares it.
struct DailyDay {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The daily reward panel, put over the level selection: seven days of diamonds in a cycle,
// the day on offer claimable once per calendar day. A missed day does not reset the cycle;
// the first reward of a new player is pointed at and must be claimed before the panel closes.
class PageDaily : public engine::Layer, public touchDelegate {
public:
    static constexpr int kDayCount = SaveRecord::kDailyDays;
    // Diamonds of each day of the cycle.
    static constexpr int kRewards[kDayCount] = {3, 7, 11, 15, 17, 20, 25};
    // In the level-selection scene: the panel above the screen, the touch catcher between.
    static constexpr int kOverlayZOrder = 2;
    static constexpr int kTouchLayerZOrder = 0;
    // The decoration drops in from above the screen after this wait, taking this long.
    static constexpr float kDecorationDelay = 0.6f;
    static constexpr float kDecorationDrop = 0.3f;
    // A claimed diamond grows, then flies to the currency bar; its particle trail sets off
    // when the growing ends.
    static constexpr float kDiamondGrow = 0.3f;
    static constexpr float kDiamondFlight = 0.6f;
    // Screens taller than this (visible height / width) pull the close button 15 units left.
    static constexpr float kTallScreenRatio = 0.74f;
    static constexpr float kTallScreenCloseShift = 15.f;

    // Today in local time; tests replace the clock with setClock.
    static DailyDay today();
    // Replaces the clock (an empty function restores the system's local time).
    static void setClock(std::function<DailyDay()> clock);

    // The daily check the level selection runs as its bag view is built on entry: true when
    // the panel is to open, with the player state's dailyOffer set (and the cycle restarted
    // and saved when it is due).
    static bool judgeDailyReward();
    // Opens the panel over `scene`: a new PageDaily at z-order 2 and, at z-order 0, a
    // touchLayer delegating to it, so that touches outside the panel's buttons go nowhere.
    static void openOver(QvScene* scene);

    // An autoreleased panel built from the player state (its dailyOffer day enabled), or null.
    static PageDaily* create();

    // A day button (tag = day 1..7): claims the day, saves, and sends a diamond flying to the
    // currency bar.
    void onMenuClick(QvMenu* button);
    // End of a claimed diamond's flight: the balance shows, "+n" floats over it, and the
    // level selection is built anew after the panel.
    void flyDaimond(engine::Node* sprite);
    // The close button: nothing while the first reward waits on this panel to be claimed;
    // otherwise the check stays silent until the program starts again, and the level
    // selection is built anew after the panel.
    void backMenu(QvMenu* button);

    // Touches outside the buttons are kept and go nowhere.
    bool touchBegin(engine::Touch* touch) override;
    void touchEnd(engine::Touch* touch) override;

    // The close button, a child of the panel.
    QvMenu* getCloseButton() const { return closeButton_; }

    int reward[kDayCount] = {};
    BoardLayer* currencyBar = nullptr;  // a child of this layer
    engine::Layer* panel = nullptr;     // a child of this layer
    QvParticle* flyParticle = nullptr;  // trails a flying diamond; a child while it flies
    QvSprite* hintSprite = nullptr;     // points at day 1 while the first reward is pending

protected:
    PageDaily() = default;
    bool init() override;

private:
    void addDecoration();
    void addPanel();
    void addDay(engine::Node* panelPicture, int day);
    void addHint();

    QvMenu* closeButton_ = nullptr;
};

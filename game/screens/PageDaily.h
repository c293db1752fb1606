#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "game/app/TouchLayer.h"

class QvScene;

// A calendar day as the daily reward compares it.
struct DailyDay {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The daily reward panel, put over the level selection: seven days of diamonds in a cycle,
// the day on offer claimable once per calendar day.
// TODO: the interface the level selection uses; the panel itself comes with its screen.
class PageDaily : public engine::Layer, public touchDelegate {
public:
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

    bool touchBegin(engine::Touch* touch) override;
    void touchEnd(engine::Touch* touch) override;
};

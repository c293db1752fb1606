#include "game/screens/PageDaily.h"

#include <utility>

#include "qvos/core/qv_localtime.h"

namespace {

std::function<DailyDay()>& clockSlot() {
    static std::function<DailyDay()> clock;
    return clock;
}

}  // namespace

DailyDay PageDaily::today() {
    if (clockSlot()) {
        return clockSlot()();
    }
    const QvTimeLocal now = qv_timeGetLocal(false);
    return DailyDay{now.year, now.month, now.day};
}

void PageDaily::setClock(std::function<DailyDay()> clock) {
    clockSlot() = std::move(clock);
}

bool PageDaily::judgeDailyReward() {
    return false;
}

void PageDaily::openOver(QvScene*) {}

bool PageDaily::touchBegin(engine::Touch*) {
    return true;
}

void PageDaily::touchEnd(engine::Touch*) {}

/*
 * Rates a won round by time used and copies results into the player state, where stars on a loss
 * and an unset end reason leave the earlier values.
 */
#include "game/board/RoundResult.h"

#include "game/state/PageData.h"

int RoundResult::starsFor(int level, float continueTime, float timeLeft) {
    if (continueTime != 0.f) {
        return 1;
    }
    const float full = level <= 50 ? 90.f : 120.f;
    const float used = full - timeLeft;
    // With 90 s, the limits are 54 s used for 3 stars and 72 s for 2.
    if (used <= full * 0.6f) {
        return 3;
    }
    return used <= full * 0.8f ? 2 : 1;
}

void RoundResult::writeTo(PageData& state) const {
    state.lastScore = score;
    state.lastWin = win;
    if (win) {
        state.lastStars = stars;
    } else {
        state.finalLossShown = false;
    }
    if (endReason) {
        state.endReason = static_cast<unsigned char>(*endReason);
    }
}

/*
 * Copies values one by one between the player state and the structs a round starts from and leaves
 * behind.
 */
#include "game/state/RoundHandOver.h"

#include "game/state/PageData.h"

RoundSetup roundSetupFrom(const PageData& state) {
    RoundSetup setup;
    setup.level = state.curLevel;
    for (int i = 0; i < candy_kind::kPropCount; ++i) {
        setup.propTaken[i] = state.propTaken[i] != 0;
    }
    setup.continueTime = state.continueTime;
    setup.carriedScore = state.lastScore;
    setup.advanceTipPending = state.advanceTipPending != 0;
    return setup;
}

void writeRoundResult(const RoundResult& result, PageData& state) {
    state.lastScore = result.score;
    state.lastWin = result.win;
    if (result.win) {
        state.lastStars = result.stars;
    } else {
        state.finalLossShown = false;
    }
    // A result without an end reason leaves the reason of an earlier round in place, just as a
    // loss leaves lastStars.
    if (result.endReason) {
        state.endReason = static_cast<unsigned char>(*result.endReason);
    }
}

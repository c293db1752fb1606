/*
 * Copies the player state's starting values for a round into a plain struct, where any non-zero
 * prop or tip flag becomes true.
 */
#include "game/board/RoundSetup.h"

#include "game/state/PageData.h"

RoundSetup RoundSetup::fromPlayerState(const PageData& state) {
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

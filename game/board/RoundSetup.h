#pragma once

#include <array>

#include "game/board/CandyKind.h"

// The values of the player state a round is set up from, copied out so that a board can be
// built for any level without the player-state singleton (scripted rounds, tests); the copy is
// made by roundSetupFrom (game/state/RoundHandOver.h).
struct RoundSetup {
    int level = 1;                                         // current level, 1..200
    std::array<bool, candy_kind::kPropCount> propTaken{};  // prop i goes into the round
    float continueTime = 0.f;                              // round time of a continued round
    int carriedScore = 0;                                  // the round starts from it
    // The advance button has not been shown yet: after the level-1 guided moves a pointer
    // waits on it, and board taps are refused until it is pressed.
    bool advanceTipPending = false;
};

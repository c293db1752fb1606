#pragma once

#include <optional>

// What a round leaves in the player state for the result screen, built when the round ends so
// that the rules need not reach the player-state singleton (scripted rounds, tests); it is
// written there by writeRoundResult (game/state/RoundHandOver.h).
struct RoundResult {
    bool win = false;
    int stars = 0;                 // 1..3 on a win; 0 on a loss
    int score = 0;                 // the round's score, carried out of the round
    std::optional<int> endReason;  // 1 time ran out, 0 board full; unset for a win by the bonus

    // Stars of a round won with `timeLeft` seconds on the clock: 1 for a continued round
    // (continueTime not 0); else 3 when at most 60 % of the level's round time (90 s for levels
    // 1..50, 120 s above) was used, 2 for at most 80 %, otherwise 1.
    static int starsFor(int level, float continueTime, float timeLeft);
};

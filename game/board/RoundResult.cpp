/*
 * Grades a win by round time used.
 */
#include "game/board/RoundResult.h"

int RoundResult::starsFor(int level, float continueTime, float timeLeft) {
    if (continueTime != 0.f) {
        return 1;
    }
    const float full = level <= 50 ? 90.f : 120.f;
    const float used = full - timeLeft;
    // Of 90 s, using up to 54 gives three stars, up to 72 two.
    if (used <= full * 0.6f) {
        return 3;
    }
    return used <= full * 0.8f ? 2 : 1;
}

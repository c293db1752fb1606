#pragma once

#include "game/board/RoundResult.h"
#include "game/board/RoundSetup.h"

class PageData;

// The hand-over between the player state and a round's rules, which know nothing of the
// player-state object: the set-up a round starts from, and the result it leaves.

// The round set-up of the player state: the current level, the props taken, the continue time,
// the carried score and the pending advance-button pointer.
RoundSetup roundSetupFrom(const PageData& state);

// Writes `result` into the player state: the carried score and the win flag; the stars on a
// win; on a loss, clears the final-loss-shown flag so a continue is offered again; the end
// reason when there is one. Does not save.
void writeRoundResult(const RoundResult& result, PageData& state);

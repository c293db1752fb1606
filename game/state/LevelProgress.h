#pragma once

#include "game/state/SaveRecord.h"

// What winning level `level` with `stars` stars and `score` points earns in the save record:
// the level's stars and best score rise to these when they are higher, and the next level is
// unlocked; when `level` ends a bag and the next level is still locked, nothing is unlocked here
// and the answer names the bag (1..9) whose opening the level selection plays, which unlocks
// that bag's first level. The last level unlocks nothing. Answers 0 when no bag is to open;
// a level outside 1..200 changes nothing.
int recordLevelWin(SaveRecord& record, int level, int stars, int score);

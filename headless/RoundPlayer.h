#pragma once

// The player of the headless host: it reads the round's board, thinks a few moves ahead and
// taps lanes as a finger would, two taps to a move (select the front candy of one lane, then
// the lane to put it in); with no line in reach it presses advance for the next row rather
// than wait for it. Used by the round preview and by the game bot of the autoplay.

#include <utility>

#include "engine/base/Geometry.h"

namespace engine {
class GLView;
}  // namespace engine

class CandyBoard;
class PageGame;

// A point inside lane `lane` (0..2) of the round's board, where a tap selects or moves to it.
engine::Vec2 lanePoint(PageGame* page, int lane);

// The player's next move, looking three moves ahead on the board as it stands (the candies
// an advance would bring are unknown): lines count most, sooner ones more, then pairs at the
// lanes' fronts and low lanes.
struct MovePlan {
    // {from, to}, or {-1, -1} when no move makes the board better (the guided opening of
    // level 1 always gets one of its moves).
    std::pair<int, int> move{-1, -1};
    bool lineInReach = false;  // the move starts a way to a line within the moves looked at
};
MovePlan chooseMove(CandyBoard& board);

// Plays one round through taps, a move at a time.
class RoundPlayer {
public:
    // Looks for a move every `everyFrames` frames; the second tap of a move follows on the
    // next frame.
    explicit RoundPlayer(int everyFrames) : everyFrames_(everyFrames) {}

    // This frame's turn, before the frame runs: returns how many taps it made (0 or 1).
    int play(engine::GLView* view, PageGame* page, int frame);

private:
    int everyFrames_;
    int pendingMoveTo_ = -1;  // the lane of the move's second tap, on the next frame
    int pendingCandyId_ = 0;  // the candy its first tap selects
};

#pragma once

// The simple player of the headless host: it looks at the round's board and taps lanes as a
// finger would, two taps to a move (select the front candy of one lane, then the lane to put
// it in). Used by the round preview and by the autoplay of the whole game.

#include <utility>

#include "engine/base/Geometry.h"

namespace engine {
class GLView;
class Node;
}  // namespace engine

class CandyBoard;
class PageGame;

// Finger down and up on a design point, sent as a window system would: frame pixels, y down.
void tapAt(engine::GLView* view, const engine::Vec2& design);
// The design point at the centre of `node` (whatever its anchor, scale or parents).
engine::Vec2 worldCentre(engine::Node* node);

// A point inside lane `lane` (0..2) of the round's board, where a tap selects or moves to it.
engine::Vec2 lanePoint(PageGame* page, int lane);

// The first move that completes a line of three, else the first that makes a pair at a
// lane's front, else one that evens out the lanes: {from, to}, or {-1, -1} when there is
// nothing to move.
std::pair<int, int> chooseMove(CandyBoard& board);
// Whether `move` (from chooseMove) completes a line of three.
bool completesLine(CandyBoard& board, std::pair<int, int> move);

class AutoPlayer {
public:
    // Looks for a move every `everyFrames` frames; the second tap of a move follows on the
    // next frame.
    explicit AutoPlayer(int everyFrames) : everyFrames_(everyFrames) {}

    // A hurrying player: with no line of three on offer it presses the advance button for
    // the next row, as long as every lane keeps `freeRows` rows free. New candies come sooner,
    // so lines come sooner, and a round is decided (won or lost) in far fewer frames.
    void setHurry(int freeRows) { hurryFreeRows_ = freeRows; }

    // This frame's turn, before the frame runs: returns how many taps it made (0 or 1).
    int play(engine::GLView* view, PageGame* page, int frame);

private:
    int everyFrames_;
    int pendingMoveTo_ = -1;  // the lane of the move's second tap, on the next frame
    int pendingCandyId_ = 0;  // the candy its first tap selects
    int hurryFreeRows_ = 0;   // 0: never presses advance of its own accord
};

#include "RoundPlayer.h"

#include "Taps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/board/BoardCell.h"
#include "game/board/CandyBoard.h"
#include "game/board/CandyKind.h"
#include "game/board/GuidedOpening.h"
#include "game/round/PageGame.h"
#include "qvos/ui/QvMenu.h"

using engine::Vec2;

namespace {

// Moves the player thinks ahead, its own first move included.
constexpr int kLookAhead = 3;
// Free rows every lane must keep for the player to call the next row early.
constexpr int kRoomToCallRows = 4;

// The board as the player reads it: each lane's kinds from the far end (row 0) to its front.
using Lanes = std::array<std::vector<int>, board_cell::kLanes>;

Lanes look(CandyBoard& board) {
    Lanes lanes;
    for (int lane = 0; lane < board_cell::kLanes; ++lane) {
        const Candy* front = board.frontCandy(lane);
        const int rows = front ? board_cell::rowOf(front->tag) + 1 : 0;
        for (int row = 0; row < rows; ++row) {
            const Candy* candy = board.candyAt(board_cell::tagOf(row, lane));
            lanes[lane].push_back(candy ? candy->kind : 0);
        }
    }
    return lanes;
}

int tallest(const Lanes& lanes) {
    size_t rows = 0;
    for (const auto& lane : lanes) {
        rows = std::max(rows, lane.size());
    }
    return static_cast<int>(rows);
}

// Moves the front of `from` onto the front of `to` as the rules do, clearing the line of three
// it completes; a prop fires instead (counted as a line: it clears candies too). Returns the
// lines cleared, or -1 when the move is not allowed (nothing to move, the same lane, or `to`
// has no cell left).
int applyMove(Lanes& lanes, int from, int to) {
    if (from == to || lanes[from].empty() ||
        static_cast<int>(lanes[to].size()) >= board_cell::kRows - 1) {
        return -1;
    }
    const int kind = lanes[from].back();
    lanes[from].pop_back();
    if (candy_kind::isProp(kind)) {
        return 1;
    }
    std::vector<int>& lane = lanes[to];
    lane.push_back(kind);
    const size_t n = lane.size();
    if (n >= 3 && lane[n - 2] == kind && lane[n - 3] == kind) {
        lane.resize(n - 3);
        return 1;
    }
    return 0;
}

// How promising a board is without moving: pairs at the lanes' fronts, low lanes.
int standing(const Lanes& lanes) {
    int value = 0;
    for (const auto& lane : lanes) {
        const size_t n = lane.size();
        if (n >= 2 && lane[n - 1] == lane[n - 2] && candy_kind::isColour(lane[n - 1])) {
            value += 10;
        }
    }
    return value - 2 * tallest(lanes);
}

// The best value `moves` more moves can reach from `lanes` (stopping early is allowed): a
// line counts 100, and each later move counts a tenth less than the one before it.
int lookAhead(const Lanes& lanes, int moves) {
    int best = standing(lanes);
    if (moves == 0) {
        return best;
    }
    for (int from = 0; from < board_cell::kLanes; ++from) {
        for (int to = 0; to < board_cell::kLanes; ++to) {
            Lanes after = lanes;
            const int lines = applyMove(after, from, to);
            if (lines >= 0) {
                best = std::max(best, 100 * lines + 9 * lookAhead(after, moves - 1) / 10);
            }
        }
    }
    return best;
}

bool allowedInOpening(CandyBoard& board, int from, int to) {
    return !board.tutorial ||
           (GuidedOpening::canSelect(from) && GuidedOpening::acceptsTarget(board.scoreEvents, to));
}

}  // namespace

// Its row-4 cell, which every lane's hit targets cover.
Vec2 lanePoint(PageGame* page, int lane) {
    return page->cellPos(board_cell::tagOf(4, lane));
}

MovePlan chooseMove(CandyBoard& board) {
    const Lanes now = look(board);
    MovePlan best;
    // The guided opening waits for its moves, so one is always taken there.
    int bestValue = board.tutorial ? std::numeric_limits<int>::min() : standing(now);
    for (int from = 0; from < board_cell::kLanes; ++from) {
        for (int to = 0; to < board_cell::kLanes; ++to) {
            if (!allowedInOpening(board, from, to)) {
                continue;
            }
            Lanes after = now;
            const int lines = applyMove(after, from, to);
            if (lines < 0) {
                continue;
            }
            const int value = 100 * lines + 9 * lookAhead(after, kLookAhead - 1) / 10;
            if (value > bestValue) {
                bestValue = value;
                best.move = {from, to};
                // A line within the moves looked at is worth more than 60 (100 * 0.9 * 0.9,
                // less a tenth or so for a tall board); a board without one at most 30.
                best.lineInReach = value > 45;
            }
        }
    }
    return best;
}

int RoundPlayer::play(engine::GLView* view, PageGame* page, int frame) {
    if (!page || page->round().hasEnded()) {
        pendingMoveTo_ = -1;
        return 0;
    }
    if (page->touchRules().advanceTipPending() && !page->board().tutorial) {
        // The pointer waits on the advance button after the guided opening.
        if (frame % everyFrames_ == 0) {
            tapAt(view, worldCentre(page->getButton(TouchRules::kAdvanceButton)));
            return 1;
        }
        return 0;
    }
    const Candy* selected = page->touchRules().selectedCandy();
    if (pendingMoveTo_ >= 0) {
        const int to = pendingMoveTo_;
        pendingMoveTo_ = -1;
        // The round refuses taps for a few frames after an advance or a move: when the
        // first tap was refused, the second would only select the wrong candy.
        if (!selected || selected->id != pendingCandyId_) {
            return 0;
        }
        tapAt(view, lanePoint(page, to));
        return 1;
    }
    if (frame % everyFrames_ != 0) {
        return 0;
    }
    if (selected) {
        // Left selected by a move whose second tap was refused: let go of it first.
        tapAt(view, lanePoint(page, board_cell::laneOf(selected->tag)));
        return 1;
    }
    CandyBoard& board = page->board();
    const MovePlan plan = chooseMove(board);
    const std::pair<int, int> move = plan.move;
    // No line in reach: a player would call the next row at once rather than wait for it,
    // while the lanes have room.
    if (!plan.lineInReach && !board.tutorial && !board.halted &&
        tallest(look(board)) <= board_cell::kRows - kRoomToCallRows) {
        tapAt(view, worldCentre(page->getButton(TouchRules::kAdvanceButton)));
        return 1;
    }
    if (move.first >= 0) {
        tapAt(view, lanePoint(page, move.first));
        pendingMoveTo_ = move.second;
        pendingCandyId_ = board.frontCandy(move.first)->id;
        return 1;
    }
    return 0;
}

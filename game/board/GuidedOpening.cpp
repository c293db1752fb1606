/*
 * Steps through two moves by reading the board's score-event count, so lineRemoved relies on that
 * count having risen already. Each step takes down the old pointer and reports a tint as cleared
 * only when clearTint hands back a candy.
 */
#include "game/board/GuidedOpening.h"

#include "game/board/RoundRules.h"
#include "game/board/TouchListener.h"

namespace {

// The lane 1 front and the two lane-0 candies of the second move, greyed until the first
// line is gone.
constexpr int kSecondMoveCells[] = {7, 8, 10};

}  // namespace

GuidedOpening::GuidedOpening(RoundRules& round, TouchListener* listener)
    : round_(round), listener_(listener) {}

bool GuidedOpening::acceptsTarget(int scoreEvents, int lane) {
    if (scoreEvents == 0) {
        return lane == 2;
    }
    if (scoreEvents == 1) {
        return lane == 0;
    }
    return false;
}

// The second move starts at 8, one row behind 11 in the same lane. Any n other than 1 gets this
// second pair.
std::array<int, 2> GuidedOpening::tipCells(int n) {
    if (n == 1) {
        return {11, 15};
    }
    return {8, 13};
}

void GuidedOpening::lineRemoved(bool advanceTipPending) {
    CandyBoard& board = round_.board();
    if (board.scoreEvents == 1) {
        listener_->removeTip();
        for (int tag : kSecondMoveCells) {
            if (const Candy* candy = board.clearTint(tag)) {
                listener_->candyTintCleared(*candy);
            }
        }
        listener_->createTip(2);
        return;
    }
    if (board.scoreEvents != 2) {
        return;
    }
    listener_->removeTip();
    if (advanceTipPending) {
        listener_->createArrowMenuTip();
    } else {
        // Starts the clock along with the board's updates; in the other branch neither is started
        // here.
        round_.beginOtherUpdate();
    }
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        if (const Candy* candy = board.clearTint(tag)) {
            listener_->candyTintCleared(*candy);
        }
    }
    board.tutorial = false;
}

// Taps, selection and moves, and the two buttons. The guided opening's own steps are in
// GuidedOpening.cpp.

#include "game/board/TouchRules.h"

using board_cell::kCells;
using board_cell::kLanes;
using board_cell::laneOf;

namespace {

// Taps are taken only once this many frames have passed since the board started, advanced
// or was held back by a tap: a tap must not land on candies that are still sliding.
constexpr int kTapReadyTicks = 4;
// Each tap made with a candy selected holds the next advance and wobble back by this much.
constexpr int kTapPenaltyTicks = 10;
constexpr int kAdvancePenaltyTicks = 1;

}  // namespace

TouchRules::TouchRules(RoundRules& round, const TouchTargets& targets, TouchListener* listener,
                       bool advanceTipPending)
    : round_(round),
      targets_(targets),
      listener_(listener ? listener : &silent_),
      guided_(round, listener_),
      advanceTipPending_(advanceTipPending) {}

// [SECTION] Touches

bool TouchRules::touchBegin(DesignPoint point) {
    const CandyBoard& board = round_.board();
    if (board.halted || (advanceTipPending_ && !board.tutorial) ||
        board.advanceTicks < kTapReadyTicks) {
        return false;
    }
    // The middle lane first: in perspective its targets reach into the side lanes' gaps.
    if (checkPoint(point, 2)) {
        showHighlight(1);
        return true;
    }
    const int lane = point.x < targets_.centreX() ? 0 : 2;
    if (checkPoint(point, lane + 1)) {
        showHighlight(lane);
        return true;
    }
    return false;
}

void TouchRules::touchEnd() {
    for (int lane = 0; lane < kLanes; ++lane) {
        if (highlighted_[lane]) {
            highlighted_[lane] = false;
            listener_->laneHighlightHidden(lane);
            return;
        }
    }
}

bool TouchRules::checkPoint(DesignPoint point, int start) {
    for (int t = start; t <= kCells; t += kLanes) {
        if (targets_.contains(t, point)) {
            dealTouchEvent(t);
            return true;
        }
    }
    return false;
}

void TouchRules::showHighlight(int lane) {
    highlighted_[lane] = true;
    listener_->laneHighlightShown(lane);
}

// [SECTION] Selection and moves

const Candy* TouchRules::selectedCandy() const {
    const int lane = selectedLane();
    return lane < 0 ? nullptr : round_.board().frontCandy(lane);
}

int TouchRules::selectedLane() const {
    // Only a front is ever selected, and it stays its lane's front until it is moved.
    for (int lane = 0; lane < kLanes; ++lane) {
        const Candy* front = round_.board().frontCandy(lane);
        if (front && front->id == selectedId_) {
            return lane;
        }
    }
    return -1;
}

void TouchRules::deselect(int lane) {
    if (const Candy* front = round_.board().frontCandy(lane)) {
        listener_->candyDeselected(*front);
    }
    selectedId_ = 0;
}

void TouchRules::dealTouchEvent(int tag) {
    CandyBoard& board = round_.board();
    const int a = laneOf(tag);
    const int i = selectedLane();

    if (i < 0) {
        const Candy* front = board.frontCandy(a);
        if (front && (!board.tutorial || GuidedOpening::canSelect(a))) {
            selectedId_ = front->id;
            listener_->candySelected(*front);
            listener_->playSound(RoundSound::kSelected);
            listener_->candyAction(*front);
        }
        return;
    }

    if (!board.tutorial) {
        board.unschedulePacing();
        board.advanceTicks -= kTapPenaltyTicks;
        board.wobbleTicks -= kTapPenaltyTicks;
    }
    if (i == a) {
        deselect(i);
        listener_->playSound(RoundSound::kDeselected);
    } else {
        if (board.tutorial && !GuidedOpening::acceptsTarget(board.scoreEvents, a)) {
            return;
        }
        deselect(i);
        // A lane whose near row is taken has no cell left for another candy.
        if (!board.candyAt(board_cell::tagOf(board_cell::kRows - 1, a))) {
            moveSelected(i, a);
        }
        listener_->checkSevenLine();
    }
    // Read again: the guided opening may just have ended.
    if (!board.tutorial && !advanceTipPending_) {
        board.schedulePacing();
    }
}

void TouchRules::moveSelected(int from, int to) {
    CandyBoard& board = round_.board();
    const Candy* moving = board.frontCandy(from);
    if (!moving) {
        return;
    }
    const int kind = moving->kind;
    if (board.moveFrontCandy(from, to) == 0) {
        return;
    }
    if (candy_kind::isProp(kind)) {
        round_.fireMovedProp(to);
        board.candyActionAll();
        return;
    }
    if (board.checkMovedCandyLine(to)) {
        if (board.tutorial) {
            guided_.lineRemoved(advanceTipPending_);
        }
        board.candyActionAll();
    }
}

// [SECTION] Buttons

void TouchRules::menuClick(int tag) {
    if (tag == kPauseButton) {
        listener_->playSound(RoundSound::kPauseButton);
        listener_->pauseRequested();
        return;
    }
    if (tag != kAdvanceButton) {
        return;
    }
    CandyBoard& board = round_.board();
    // Not during the guided moves, and not once the round has ended. In the countdown and
    // the goal bonus the press advances the board once; the pacing scheduled again below
    // then finds the board halted and stops itself.
    if (board.tutorial || round_.hasEnded()) {
        return;
    }
    if (advanceTipPending_) {
        advanceTipPending_ = false;
        listener_->advanceTipCleared();
        listener_->removeTip();
        round_.beginOtherUpdate();
    }
    listener_->playSound(RoundSound::kAdvanceButton);
    board.unschedulePacing();
    board.advanceTicks -= kAdvancePenaltyTicks;
    board.wobbleTicks -= kAdvancePenaltyTicks;
    board.createAnotherCandy();
    board.schedulePacing();
}

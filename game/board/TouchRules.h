#pragma once

#include "game/board/GuidedOpening.h"
#include "game/board/RoundRules.h"
#include "game/board/TouchListener.h"
#include "game/board/TouchTargets.h"

// The player's taps on the round and its two buttons: which taps are taken, the lane a tap
// hits, selecting a lane's front candy, moving it to the front of another lane (where it
// completes a line or, as a prop, fires), the refusals, the pacing penalties of taps and of the
// advance button, and the level-1 guided opening. The round screen's touch catcher forwards
// finger-down and finger-up here as design points, and its buttons call menuClick; a whole
// round can be played through these calls and RoundRules::update alone.
class TouchRules {
public:
    static constexpr int kPauseButton = 1;
    static constexpr int kAdvanceButton = 2;

    // `listener` is normally the round's own listener (one screen shows both); null shows
    // nothing. `advanceTipPending` is the player state's flag at the start of the round.
    TouchRules(RoundRules& round, const TouchTargets& targets, TouchListener* listener,
               bool advanceTipPending);

    TouchRules(const TouchRules&) = delete;
    TouchRules& operator=(const TouchRules&) = delete;

    // Finger down at `point`. Refused (false) while the board is halted, while the advance
    // pointer waits, and for the first frames after an advance or a penalised tap (advanceTicks
    // below 4). Otherwise the tap takes effect at once on the lane it hits, whose highlight
    // then shows; true when a lane was hit (the touch is kept until touchEnd).
    bool touchBegin(DesignPoint point);
    // Finger up: hides the highlight shown by touchBegin.
    void touchEnd();
    // Tests the targets of one lane (start 1, 2, 3 for lanes 0, 1, 2) from the far row nearer;
    // on the first that contains `point` the tap is dealt with there and the result is true.
    bool checkPoint(DesignPoint point, int start);
    // A tap on the cell `tag`: selects its lane's front, deselects, or moves the selected
    // candy to that lane.
    void dealTouchEvent(int tag);
    // The pause button (kPauseButton) or the advance button (kAdvanceButton). The advance
    // button is dead in the guided moves and once the round has ended; in the countdown and
    // the goal bonus it advances the board once.
    void menuClick(int tag);

    // The selected candy, or null.
    const Candy* selectedCandy() const;
    bool isLaneHighlighted(int lane) const { return highlighted_[lane]; }
    bool advanceTipPending() const { return advanceTipPending_; }

private:
    int selectedLane() const;
    void deselect(int lane);
    void moveSelected(int from, int to);
    void showHighlight(int lane);

    RoundRules& round_;
    TouchTargets targets_;
    TouchListener silent_;
    TouchListener* listener_;
    GuidedOpening guided_;
    bool advanceTipPending_;
    int selectedId_ = 0;
    bool highlighted_[board_cell::kLanes] = {};
};

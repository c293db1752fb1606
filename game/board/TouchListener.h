#pragma once

#include "game/board/Candy.h"
#include "game/board/RoundListener.h"

// What the touch rules tell the round screen beyond the round's own reports: the lane
// highlights, the selection marker, the grey tint of the level-1 opening, the guided pointers,
// and the two buttons' hand-overs. The screen implements it and passes the same object to its
// RoundRules, so that the sounds, squashes and near-end checks of a tap reach the one screen.
// Every call comes from inside a TouchRules operation; a listener must not change the board's
// candies from a callback.
class TouchListener : public RoundListener {
public:
    // The highlight picture of `lane` is shown while the finger is down, hidden on lift.
    virtual void laneHighlightShown(int lane) { (void)lane; }
    virtual void laneHighlightHidden(int lane) { (void)lane; }
    // The candy's selection marker (the kind-23 picture) is shown or hidden.
    virtual void candySelected(const Candy& candy) { (void)candy; }
    virtual void candyDeselected(const Candy& candy) { (void)candy; }
    // The candy's kind picture loses the grey tint of the level-1 opening.
    virtual void candyTintCleared(const Candy& candy) { (void)candy; }
    // The guided pointer that is showing (createTip's, or the advance button's) is removed.
    virtual void removeTip() {}
    // After the guided moves a pointer points at the advance button until it is pressed.
    virtual void createArrowMenuTip() {}
    // The advance button was pressed for the first time: the player state's advanceTipPending
    // is cleared and the player state saved.
    virtual void advanceTipCleared() {}
    // The pause button: the pause screen is pushed over the round, which keeps its state.
    virtual void pauseRequested() {}
};

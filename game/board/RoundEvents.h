#pragma once

// What the rules report to the round screen when something is to be heard or shown. The rules
// name what happened, never a file: the round screen maps every report to its sound, particle
// or picture in one table (PageGameEffects.cpp).

// A sound of the round.
enum class RoundSound {
    kLineRemoved,     // a line of three vanished
    kNoLine,          // a candy moved to a front made no line
    kSelected,        // a front candy was taken up
    kDeselected,      // the taken candy was put down again
    kPauseButton,     // the pause button was pressed
    kAdvanceButton,   // the advance button was pressed
    kCountdownTick,   // one of the countdown's first three steps
    kCountdownGo,     // the countdown's last step: the round starts
    kClockStopped,    // looped while a clock stop holds the round clock
    kGoalReached,     // the score reached the level's goal
    kLineProp,        // a lane clear, row clear or cross fired
    kBombProp,        // a bomb fired
    kColourBombProp,  // a colour bomb fired
    kBoardClearProp,  // a board clear fired
};

// A one-shot particle shown at a cell.
enum class RoundParticle {
    kLineRemoved,  // the middle of a line of three that vanished
};

// A banner that drops in over the round.
enum class RoundBanner {
    kGoal,  // the goal is reached; the goal bonus follows
    kWin,
    kLoss,
};

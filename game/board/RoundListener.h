#pragma once

#include <string>

#include "game/board/BoardListener.h"
#include "game/board/RoundResult.h"

// What a round tells its presentation beyond the board: the countdown, the bars and the score
// label, the clock stop, the goal celebration, the banners and the hand-over to the result
// screen. The round screen implements it; RoundRules answers the board's addScore, boardFull
// and clockStop itself, so those never reach a RoundListener. Every call comes from inside a
// RoundRules operation; a listener must not change the board's candies from a callback.
class RoundListener : public BoardListener {
public:
    // The countdown starts: its four pictures drop in 0.8 s apart.
    virtual void countdownStarted() {}
    // The level-1 guided opening shows its pointer `n`; the touch rules start the round later.
    virtual void createTip(int n) { (void)n; }
    // The time bar shows `percent` (0..100) of the round time; its particle rides the edge.
    virtual void timeBarChanged(float percent) { (void)percent; }
    // The score bar shows `percent` (0..100) of the goal.
    virtual void scoreBarChanged(float percent) { (void)percent; }
    // A floating word over the score label, e.g. "+11".
    virtual void showFlowWord(const std::string& text) { (void)text; }
    // The score label shows `text`, one step of its count-up.
    virtual void scoreLabelChanged(const std::string& text) { (void)text; }
    // A looped sound, stopped again by its `loop` number.
    virtual void playLoopedSound(RoundSound sound, int loop) {
        (void)sound;
        (void)loop;
    }
    virtual void stopLoopedSound(int loop) { (void)loop; }
    // Clock stop number `stop` began: its picture drops in and swings; it is
    // removed at clockStopEnded(stop).
    virtual void clockStopStarted(int stop) { (void)stop; }
    virtual void clockStopEnded(int stop) { (void)stop; }
    // The goal is reached: the goal picture and particle, the celebration pictures of road,
    // level and background, the scenery stops.
    virtual void goalReached() {}
    // Fireworks every second from now on.
    virtual void lightAction() {}
    // A banner drops in for 2.2 s.
    virtual void gameOverAction(RoundBanner banner) { (void)banner; }
    // The three celebration jumpers start (at 0, 2 and 4 s).
    virtual void celebrationJumpers() {}
    // During the goal bonus the candy shows the picture of prop `kind`; it keeps its own kind.
    virtual void bonusPropShown(const Candy& candy, int kind) {
        (void)candy;
        (void)kind;
    }
    // The round is over: the background music stops and `result` goes into the player state
    // (writeRoundResult).
    virtual void roundEnded(const RoundResult& result) { (void)result; }
    // 2.3 s after the end: the result screen replaces the round.
    virtual void showRoundResult() {}
};

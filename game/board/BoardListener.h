#pragma once

#include "game/board/Candy.h"
#include "game/board/RoundEvents.h"

// What the board tells its presentation: the round screen implements this to draw, animate and
// play what the rules decide. The round rules above the board (RoundRules) stand between the
// two and answer scoring, the end of the round and the clock stop themselves. Every call comes
// from inside a board operation, in the order the rules give; a listener must not change the
// board's candies from a callback. Defaults do nothing, so a listener overrides only what it
// shows.
class BoardListener {
public:
    virtual ~BoardListener() = default;

    // A candy joined the board at candy.tag. `popIn`: a new far-row candy of an advance, which
    // grows in from scale 0; otherwise it is put straight at its row's scale (first fill, set-up).
    // A candy created while the board's shieldVisible is set shows its shield overlay.
    virtual void candyCreated(const Candy& candy, bool popIn) {
        (void)candy;
        (void)popIn;
    }
    // The candy's running animations stop, it is put at the cell `fromTag` (completing any
    // movement) and then travels to candy.tag in `seconds`, scaling to that row; 0 means it
    // jumps there at once. When the lane changes, the candy takes that lane's pictures.
    virtual void candyMoved(const Candy& candy, int fromTag, float seconds) {
        (void)candy;
        (void)fromTag;
        (void)seconds;
    }
    // The candy left the board; `candy` is its last state.
    virtual void candyRemoved(const Candy& candy) { (void)candy; }
    // The removal effect of one cell: a particle flying to the score bar and a fading marker.
    virtual void flyParticle(int tag) { (void)tag; }
    // The squash of one candy, used for the attention wobble and after every removal.
    virtual void candyAction(const Candy& candy) { (void)candy; }
    // A sound of the round.
    virtual void playSound(RoundSound sound) { (void)sound; }
    // A one-shot particle shown at a cell and removed when finished.
    virtual void showParticle(RoundParticle particle, int tag) {
        (void)particle;
        (void)tag;
    }
    // One scoring event: kind 0 for a line of three, else the kind of a fired prop.
    virtual void addScore(int kind) { (void)kind; }
    // The near-end warning is to be evaluated again (after an advance or a move).
    virtual void checkSevenLine() {}
    // An advance found a candy in the near row: the round ends at once with end reason 0
    // ("board full"), as a win only if the board was already halted by the goal bonus.
    virtual void boardFull(bool win) { (void)win; }

    // The line effect of a lane or row clear, centred on the cell `tag` where the prop fired:
    // along `lane` (lane clear) or `across` the row (row clear).
    virtual void createEffectSprite(int tag, int lane, bool across) {
        (void)tag;
        (void)lane;
        (void)across;
    }
    // The bomb's particle, at the screen's centre x on the row of `tag`.
    virtual void showBombParticle(int tag) { (void)tag; }
    // The shield overlay goes up or down on every candy of the board.
    virtual void shieldChanged(bool visible) { (void)visible; }
    // A clock-stop prop fired: the round clock is to stop for 5 s.
    virtual void clockStop() {}
};

#pragma once

#include <array>
#include <vector>

#include "game/board/BoardCell.h"
#include "game/board/BoardListener.h"
#include "game/board/Candy.h"
#include "game/board/RoundSetup.h"

// Holds the candies of one round and applies the board rules: the level's parameters, the
// first fill, the advance every 270 frames, lines of three, the removal steps and the prop
// effects built from them, and the shield overlay. Knows nothing of drawing; the round screen
// (PageGame) owns one, forwards its frame time to update() and shows what the BoardListener
// reports. All draws come from the process-wide qv_rand(), in the order the rules give, so a round
// replays from its seed.
//
// "The candy at a tag" is the one that has stood in that cell longest. Only in the middle of a
// removal can two candies share a cell (the lane closes up into cells whose candies are about
// to go); the older one is the one leaving. Once an operation returns, no two candies share a
// cell.
class CandyBoard {
public:
    // The round as built, before the countdown: parameters from the level, score carried over,
    // not halted, pacing not scheduled, no candies (createCandy fills the board).
    CandyBoard(const RoundSetup& setup, BoardListener* listener);

    CandyBoard(const CandyBoard&) = delete;
    CandyBoard& operator=(const CandyBoard&) = delete;

    // [SECTION] Round state the other round rules read and write
    int score = 0;               // points of the round
    int scoreEvents = 0;         // scoring events so far
    int goalScore = 0;           // points that clear the level
    int colourCount = 0;         // most colours the level can use, 3..8
    int shieldCharges = 0;       // how many more times the shield may come up
    int advanceTicks = 0;        // frames counted toward the next advance
    int wobbleTicks = 0;         // frames counted toward the next attention wobble
    bool halted = false;         // the board does not run: countdown, goal reached, round over
    bool shieldVisible = false;  // the shield overlay is up; new candies show it too
    bool propPending = false;    // one of the next new candies becomes a prop
    bool tutorial = false;       // level 1: the fixed opening and the guided first moves
    int advances = 0;            // advances so far that brought a new row

    // [SECTION] Set-up
    // Sets colourCount, goalScore and shieldCharges from the level.
    void caculateGoalScoreAndColorNum();
    // Seconds on the round clock at the start: the continue time when not 0, else 90 for
    // levels 1..50 and 120 above.
    float roundTime() const;
    // The level's group 1..10 (twenty levels each), which picks the scenery and the layout.
    int levelGroup() const;
    int level() const { return setup_.level; }

    // The number of colours in play now: starts at 3 and gains one for every 132 points until
    // the level's colourCount.
    int tempColorWithScore() const;
    // A random colour kind among those in play, different from `avoid` unless it is 0.
    int returnColorNum(int avoid);
    // Direction 1: the two cells nearer than `tag` (tag + 3, tag + 6) both hold `kind`;
    // direction 2: the two farther (tag - 3, tag - 6), false for tag <= 6 without looking.
    bool checkSameColor(int tag, int kind, int direction) const;
    // Mode 1: a random prop index among those taken into the round (-1 when none is);
    // mode 2: 1 when any prop was taken, else 0; mode 3: a random occupied tag (0 on an empty
    // board); any other mode: a random lane with a front candy (-1 when all are empty).
    int returnPropAndCandyNum(int mode);
    // Which of `n` new candies becomes a prop (0..n-1), or candy_kind::kNoProp for none.
    int testCreateProp(int n);

    // The first fill: rows 0..3, the front row becoming the fronts. Expects an empty board.
    void createCandy();
    // One advance: every candy one row nearer and a new far row, or the end of the round when
    // a candy stands in the near row.
    void createAnotherCandy();
    // The per-frame pacing of advances and wobbles; unschedules itself once halted.
    void createCandyTime(float dt);
    // After the candy at `tag` left `lane`, the candy at tag - 3 becomes the front (none when
    // tag < 4).
    void dealChangeFirstCandy(int lane, int tag);
    // Starts the board: both counters at 0 and the pacing scheduled. The round clock that
    // starts with it is the screen's.
    void beginOtherUpdate();

    // [SECTION] Frames
    // One frame of dt seconds: the pacing when scheduled, then any follow-up pass that is due.
    void update(float dt);
    void schedulePacing() { pacingScheduled_ = true; }
    void unschedulePacing() { pacingScheduled_ = false; }
    bool isPacingScheduled() const { return pacingScheduled_; }
    // Follow-up passes waiting for their time.
    int pendingFollowUpPasses() const { return static_cast<int>(pendingPasses_.size()); }

    // [SECTION] Moves, lines and removal
    // Moves the front candy of `fromLane` to one row nearer than the front of `toLane` (row 0
    // when that lane is empty), at once; it becomes that lane's front and `fromLane`'s front
    // moves on. Returns the new tag, or 0 when nothing moves (no candy, the same lane, or no
    // cell left in `toLane`). Selection, refusals and pacing penalties are the touch rules'.
    int moveFrontCandy(int fromLane, int toLane);
    // The line test after a colour candy was moved to the front of `lane`: removes the line
    // it completes and returns true, or reports the no-line sound and returns false. A prop
    // is never tested (false, nothing happens); it fires instead.
    bool checkMovedCandyLine(int lane);
    // Every candy on the board squashes, as after a removal or a fired prop.
    void candyActionAll();

    // Removes the line of three ending at `tag`. Mode 1: the candy at `tag` is the lane's front
    // and the front moves on to the candy behind the line; mode 2: the caller has already dealt
    // with the front.
    void removeCandy(int tag, int lane, int mode);
    // Takes the candy at `tag` out of its lane's bookkeeping for a removal of n (1 or 3) rows:
    // moves the front on, or closes the lane up by n rows; with n = 1 also removes the candy.
    void deleteLineCandy(int tag, int lane, int n);
    // Moves the candies at tag, tag + 3, ... (while occupied) n rows farther, over 0.1 s.
    void reSetCandy(int tag, int n);
    // Mode 1: removes the candies beside `tag` in the two other lanes (each lane closing up);
    // mode 2: removes the candy at `tag`, its lane's front, and moves the front on.
    void caculateDeleteCandy(int tag, int lane, int mode);
    // Removes the candies at tag, tag - 3, ... down to row 0; the caller sets the front.
    void deleteCandy(int tag);
    // Schedules one follow-up pass 0.12 s from now, which clears lines of three anywhere.
    void checkHasThree();

    // [SECTION] Props and the shield (CandyBoardProps.cpp)
    // Fires the prop effect of `kind` on the candy at `tag`, the front of `lane`: 24 lane clear,
    // 25 row clear, 26 cross, 27 bomb, 28 colour bomb, 29 board clear, 30 clock stop (the
    // listener stops the clock). The candy need not be a prop: the goal bonus fires prop
    // effects on colour candies. Scoring is the caller's. Does nothing unless `tag` is the
    // front of `lane`.
    void dealWithProp(int tag, int kind, int lane);
    // A colour kind present on the board, drawn among the colours in play; 0 when no colour
    // candy is on the board.
    int getRemoveSameCandyNum();
    // Raises or lowers the shield overlay on every candy; candies created while it is up show
    // it too.
    void setCandyShieldVisible(bool visible);

    // [SECTION] Queries and direct set-up
    // The candy at `tag`, or null; valid until the board next changes.
    const Candy* candyAt(int tag) const;
    // The candy nearest to the player in `lane`, or null.
    const Candy* frontCandy(int lane) const;
    // Makes the candy `candyId` (0: none) the front of `lane`; for rules that clear a lane.
    void setFrontCandy(int lane, int candyId);
    // Every candy, oldest arrival in its cell first.
    const std::vector<Candy>& candies() const { return candies_; }
    // Takes the grey tint of the level-1 opening off the candy at `tag`. Returns the candy
    // when it was tinted, else null (nothing there, or already in its own colours); the
    // caller shows the change.
    const Candy* clearTint(int tag);
    // Puts a candy of `kind` at `tag` without any rule (scripted boards, tests); it becomes the
    // lane's front when it is nearer than the current one. Returns its id, or 0 when `tag` is
    // not a cell or is taken.
    int putCandy(int tag, int kind);

private:
    struct PendingPass {
        double elapsed = 0;
    };

    int idAt(int tag) const;
    const Candy* findById(int id) const;
    int addCandy(int tag, int kind, bool popIn, bool greyed);
    // Gives the candy a new tag (it arrives last in that cell) and reports the move.
    void relocate(int id, int toTag, float seconds);
    void erase(int id);
    // removeCandy on candies picked before the lane closed up: the line's three candies are the
    // ones given, whatever stands in their cells now.
    void removeLine(int tag, int lane, int mode, int atTag, int oneBehind, int twoBehind);
    void runFollowUpPass();

    RoundSetup setup_;
    BoardListener* listener_;
    BoardListener silent_;
    std::vector<Candy> candies_;
    std::array<int, board_cell::kLanes> front_{};
    int nextId_ = 1;
    bool pacingScheduled_ = false;
    std::vector<PendingPass> pendingPasses_;
};

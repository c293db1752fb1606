#pragma once

#include <optional>

#include "game/board/CandyBoard.h"
#include "game/board/RoundListener.h"
#include "game/board/RoundResult.h"
#include "game/board/RoundSetup.h"
#include "game/board/RoundTimers.h"

// Runs one round on its board without a screen: the countdown, the round clock with the
// shield and the clock stop, scoring and the goal, the goal bonus, and the round end with its
// result. The round screen owns one, calls update() once a frame with the frame time and shows
// what the RoundListener reports; touch rules move candies on board() and fire props through
// fireMovedProp(). Random draws come from the process-wide qv_rand().
class RoundRules : private BoardListener {
public:
    // The round as built: the board with the level's parameters and no candies
    // (board().createCandy() fills it), the clock full, nothing scheduled.
    RoundRules(const RoundSetup& setup, RoundListener* listener);

    RoundRules(const RoundRules&) = delete;
    RoundRules& operator=(const RoundRules&) = delete;

    CandyBoard& board() { return board_; }
    const CandyBoard& board() const { return board_; }

    float timeLeft = 0.f;  // seconds on the round clock
    int fullTime = 0;      // seconds of a full time bar: the round time at the start

    // [SECTION] Start
    // Sets the clock to the round time (also done when built).
    void initProgress();
    // The countdown, once: halts the board, then frees it 3.1 s later and starts the round
    // (in the level-1 tutorial it shows the first pointer instead). Later calls do nothing.
    void beginUpdate();
    // Starts the round clock and the board's pacing.
    void beginOtherUpdate();

    // [SECTION] Frames
    // One frame of dt seconds: the round's delayed steps, then the round clock, then the board
    // (pacing and follow-up passes).
    void update(float dt);
    bool isClockScheduled() const { return clockScheduled_; }
    // Whether the clock is in a shield window: for levels 1..50 at 40..50 s left, above at
    // 80..90 s or 35..45 s left.
    bool candyShieldTime() const;
    // The frame counter behind the shield's chance, shared by all rounds of the process.
    // Tests only.
    static void resetSharedShieldFrames();

    // [SECTION] Score and goal
    // One scoring event: kind 0 for a line of three, else the kind of a fired prop. Reaching
    // the goal while the board runs starts the goal celebration and, 3 s later, the bonus.
    void addScore(int kind) override;
    // The prop just moved to the front of `lane` fires: it scores, then takes effect. Returns
    // false, doing nothing, when that front is not a prop. The board squash after it is the
    // caller's, as after a line.
    bool fireMovedProp(int lane);
    // Step 2: the celebration jumpers; step 3: the goal bonus, five prop effects 2 s apart
    // and then the end of the round as a win.
    void winAction(int step);

    // [SECTION] End
    // Ends the round, once: halts it, records the result, shows the banner and hands over to
    // the result screen 2.3 s later. Calls after the first do nothing.
    void createWinScene(bool win);
    bool hasEnded() const { return ended_; }
    // The result screen has been asked for.
    bool hasLeft() const { return left_; }
    // Valid once the round has ended.
    const RoundResult& result() const { return result_; }

private:
    void roundClock(float dt);
    void shieldCheck();
    void goalReached();
    void bonusStep(int i);
    void bonusFire(int i, int candyId, int lane, int kind);
    void countdownStep(int i);

    // BoardListener: presentation goes on to the round's listener; the round answers the
    // rules that are its own.
    void candyCreated(const Candy& candy, bool popIn) override;
    void candyMoved(const Candy& candy, int fromTag, float seconds) override;
    void candyRemoved(const Candy& candy) override;
    void flyParticle(int tag) override;
    void candyAction(const Candy& candy) override;
    void playSound(RoundSound sound) override;
    void showParticle(RoundParticle particle, int tag) override;
    void checkSevenLine() override;
    void boardFull(bool win) override;
    void createEffectSprite(int tag, int lane, bool across) override;
    void showBombParticle(int tag) override;
    void shieldChanged(bool visible) override;
    void clockStop() override;

    RoundSetup setup_;
    RoundListener silent_;
    RoundListener* listener_;
    CandyBoard board_;
    RoundTimers timers_;
    bool countdownStarted_ = false;
    bool goalReached_ = false;  // the goal celebration and bonus are under way
    bool clockScheduled_ = false;
    bool ended_ = false;
    bool left_ = false;
    int clockStops_ = 0;
    std::optional<int> endReason_;
    RoundResult result_;
};

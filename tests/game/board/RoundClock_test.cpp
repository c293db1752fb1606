// The countdown that opens a round, the round clock and its bar, the clock running out, the
// clock stop, and the shield windows with the shield's chance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoundRecorder.h"
#include "game/board/RoundRules.h"
#include "qvos/core/qv_rand.h"

using board_test::fillLane;
using board_test::kFrame;
using board_test::RoundRecorder;
using board_test::runFrames;
using board_test::runUntil;
using board_test::setupFor;

namespace {

// The frames, counted from the call, at which each sound was played.
struct TimedSound {
    int frame;
    // Holds the text of whatever event the recorder logged in that frame, so the tutorial's "tip
    // 1" lands here beside the sounds.
    std::string sound;
    bool operator==(const TimedSound& o) const { return frame == o.frame && sound == o.sound; }
};

}  // namespace

// The countdown is stepped frame by frame: 186 frames at 60 a second are 3.1 s. Level 6 goes
// straight into play afterwards, while level 1 hands over to the guided moves.
TEST(RoundClock, CountdownStartsTheRoundAfterThreePointOneSeconds) {
    struct Case {
        int level;
        bool tutorial;
    };
    for (const Case& c : {Case{6, false}, Case{1, true}}) {
        qv_randSeed(2);
        RoundRecorder recorder;
        RoundRules round(setupFor(c.level), &recorder);
        round.board().createCandy();
        // Drops the events of the first fill, so the list compared below starts with the
        // countdown's own.
        recorder.events.clear();
        round.beginUpdate();
        round.beginUpdate();  // runs once
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"sound music/123.wav", "countdown"}));
        EXPECT_TRUE(round.board().halted);
        EXPECT_EQ(round.board().advanceTicks, 4);

        std::vector<TimedSound> sounds;
        for (int frame = 1; frame <= 186; ++frame) {
            // Events added past this index belong to the current frame, which is how each one gets
            // its frame number.
            const size_t before = recorder.events.size();
            round.update(kFrame);
            for (size_t i = before; i < recorder.events.size(); ++i) {
                sounds.push_back({frame, recorder.events[i]});
            }
            // The board must stay halted through frame 185 and is released by the update of frame
            // 186.
            if (frame < 186) {
                ASSERT_TRUE(round.board().halted) << "frame " << frame;
            }
        }
        // The first sound is played by the call itself and was checked above. The others follow at
        // 0.7, 1.5 and 2.3 s, and the release comes another 48 frames after the last, at 3.1 s.
        std::vector<TimedSound> expected = {
            {42, "sound music/123.wav"}, {90, "sound music/123.wav"}, {138, "sound music/go.wav"}};
        if (c.tutorial) {
            expected.push_back({186, "tip 1"});
        }
        EXPECT_TRUE(sounds == expected) << "level " << c.level;
        EXPECT_FALSE(round.board().halted);
        // The tutorial starts the clock and the board only after its guided moves.
        EXPECT_EQ(round.isClockScheduled(), !c.tutorial);
        EXPECT_EQ(round.board().isPacingScheduled(), !c.tutorial);
        // One more second separates the two cases: a running clock falls below the 90 s of both
        // levels, and the tutorial's stays where it was.
        runFrames(round, 60);
        EXPECT_EQ(round.timeLeft < 90.f, !c.tutorial) << "level " << c.level;
    }
}

TEST(RoundClock, ClockCountsDownAndTheBarFollows) {
    struct Case {
        int level;
        float continueTime;
        int fullTime;
    };
    // Levels 50 and 51 sit on either side of the step from 90 to 120 s. The third case continues a
    // round, so its 50 s replace the 120 s that level 120 would otherwise get.
    const Case cases[] = {{50, 0.f, 90}, {51, 0.f, 120}, {120, 50.f, 50}};
    for (const Case& c : cases) {
        RoundRecorder recorder;
        RoundSetup setup = setupFor(c.level);
        setup.continueTime = c.continueTime;
        RoundRules round(setup, &recorder);
        EXPECT_EQ(round.fullTime, c.fullTime);
        EXPECT_FLOAT_EQ(round.timeLeft, static_cast<float>(c.fullTime));
        // Starts the clock without the countdown, so all 600 frames below count against the time.
        round.beginOtherUpdate();
        runFrames(round, 600);  // 10 s
        // 600 single-precision steps of 1/60 s drift by a few thousandths.
        EXPECT_NEAR(round.timeLeft, c.fullTime - 10.f, 5e-3f) << "level " << c.level;
        // The bar is a percentage of this round's own full time: the continued round has 40 of 50
        // s left and shows 80, not a share of the level's 120 s.
        EXPECT_NEAR(recorder.timeBar, (c.fullTime - 10.f) / c.fullTime * 100.f, 5e-3f);
    }
}

TEST(RoundClock, RunningOutEndsTheRoundAsALossEvenWhenTheBoardFillsInTheSameFrame) {
    qv_randSeed(4);
    RoundRecorder recorder;
    RoundRules round(setupFor(30), &recorder);
    // Nine candies fill rows 0 to 8 of the lane, so the next advance would find the board full.
    fillLane(round.board(), 0, {14, 15, 16, 14, 15, 16, 14, 15, 16});
    round.beginOtherUpdate();
    // 0.04 s is 2.4 frames, so a little is left after two frames and nothing after the third.
    round.timeLeft = 0.04f;            // runs out in the third frame
    // An advance is due at 270 ticks, and 267 plus three frames reaches it exactly when the clock
    // runs out.
    round.board().advanceTicks = 267;  // the advance that finds row 8 is due in that frame too
    runFrames(round, 2);
    EXPECT_FALSE(round.hasEnded());
    runFrames(round, 1);
    ASSERT_TRUE(round.hasEnded());
    EXPECT_EQ(recorder.only("end"), (std::vector<std::string>{"end loss 0 0 1"}));
    EXPECT_EQ(recorder.only("banner"), (std::vector<std::string>{"banner p8-17.png"}));
    EXPECT_EQ(recorder.timeBar, 0.f);
    // The round is left 2.3 s after its end. The counts are checked again afterwards because the
    // frames in between must not report the end or the result a second time.
    EXPECT_EQ(runUntil(
                  round, [&] { return round.hasLeft(); }, 1000),
              138);
    EXPECT_EQ(recorder.only("end").size(), 1u);
    EXPECT_EQ(recorder.only("result").size(), 1u);
    EXPECT_EQ(round.board().candies().size(), 9u) << "the board did not advance";
}

TEST(RoundClock, ClockStopHoldsTheClockFiveSecondsWhileTheBoardRuns) {
    RoundRecorder recorder;
    RoundRules round(setupFor(60), &recorder);
    CandyBoard& board = round.board();
    round.beginOtherUpdate();
    // Kind 30 is the clock stop. It is listed last and so stands at the front of its lane, where
    // it can be fired.
    fillLane(board, 1, {15, 30});
    fillLane(board, 2, {30});
    runFrames(round, 10);
    const float stoppedAt = round.timeLeft;

    ASSERT_TRUE(round.fireMovedProp(1));
    EXPECT_EQ(board.score, 11) << "the clock stop earns no bonus";
    EXPECT_EQ(recorder.only("loop"), (std::vector<std::string>{"loop music/timeProp.wav 1"}));
    EXPECT_EQ(recorder.only("stop"), (std::vector<std::string>{"stop 1"}));
    runFrames(round, 120);
    EXPECT_EQ(round.timeLeft, stoppedAt);
    // Ten frames before the stop and 120 during it, one tick each.
    EXPECT_EQ(board.advanceTicks, 130) << "the board keeps its pace";

    // A second stop 2 s into the first: the first still restarts the clock at its own time.
    ASSERT_TRUE(round.fireMovedProp(2));
    // 120 + 179 is 299 frames since the first stop, one short of its 300.
    runFrames(round, 179);
    EXPECT_EQ(round.timeLeft, stoppedAt);
    EXPECT_EQ(recorder.count("restart"), 0);
    runFrames(round, 1);  // 5 s after the first stop; the clock runs again in this frame
    EXPECT_EQ(recorder.only("restart"), (std::vector<std::string>{"restart 1"}));
    EXPECT_EQ(recorder.only("unloop"), (std::vector<std::string>{"unloop 1"}));
    runFrames(round, 59);
    // The restarting frame already counted, so with these 59 a full second has passed, although
    // the second stop has not expired yet.
    EXPECT_NEAR(round.timeLeft, stoppedAt - 1.f, 1e-3f);
    runFrames(round, 60);
    EXPECT_EQ(recorder.count("restart"), 1);
    // The second stop was fired at frame 120 of the first, so it ends at frame 420: 300 + 59 + 60
    // + 1.
    runFrames(round, 1);  // 5 s after the second
    EXPECT_EQ(recorder.only("restart"), (std::vector<std::string>{"restart 1", "restart 2"}));
    EXPECT_EQ(recorder.only("unloop"), (std::vector<std::string>{"unloop 1", "unloop 2"}));
    EXPECT_TRUE(round.isClockScheduled());
}

TEST(RoundClock, ShieldWindowsByLevel) {
    struct Case {
        int level;
        float timeLeft;
        bool window;
    };
    // Both ends of a window belong to it. Level 30 has one, from 50 down to 40 s left; level 51
    // has two, 90 to 80 and 45 to 35.
    const Case cases[] = {
        {30, 50.1f, false}, {30, 50.f, true},  {30, 40.f, true},  {30, 39.9f, false},
        {50, 45.f, true},   {51, 45.f, true},  {51, 46.f, false}, {51, 35.f, true},
        {51, 34.9f, false}, {51, 80.f, true},  {51, 90.f, true},  {51, 79.9f, false},
        {51, 90.1f, false}, {200, 85.f, true},
    };
    for (const Case& c : cases) {
        RoundRules round(setupFor(c.level), nullptr);
        round.timeLeft = c.timeLeft;
        EXPECT_EQ(round.candyShieldTime(), c.window)
            << "level " << c.level << " at " << c.timeLeft << " s";
    }
}

TEST(RoundClock, ShieldComesUpOnOneDrawInEightEverySixtyFramesAndLastsThreeSeconds) {
    // A separate generator with the same seed predicts the draws: with the board's pacing off
    // the shield makes the only draws of the round.
    int raised = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        QvRand model;
        model.seed(seed);
        int expectedFrame = 0;
        // Nine draws reach frame 540, with 41 s left and the window still open. A tenth would fall
        // at frame 600, right on the window's edge at 40 s, so the loop below stops before it.
        for (int draw = 1; draw <= 9 && expectedFrame == 0; ++draw) {
            if ((model.rand() & 7u) == 2u) {
                expectedFrame = 60 * draw;
            }
        }

        qv_randSeed(seed);
        // The count towards the next draw is shared between rounds; without the reset, frames left
        // over from the previous seed would move the first draw away from frame 60.
        RoundRules::resetSharedShieldFrames();
        RoundRecorder recorder;
        RoundRules round(setupFor(30), &recorder);  // one charge
        round.beginOtherUpdate();
        round.board().unschedulePacing();
        round.timeLeft = 50.f;
        int upAt = 0;
        int downAt = 0;
        // Runs on past frame 560 while a raised shield is still up, since one raised at frame 540
        // comes down only at 720.
        for (int frame = 1; frame <= 560 || (upAt != 0 && downAt == 0); ++frame) {
            round.update(kFrame);
            if (upAt == 0 && round.board().shieldVisible) {
                upAt = frame;
            }
            if (upAt != 0 && downAt == 0 && !round.board().shieldVisible) {
                downAt = frame;
            }
        }
        EXPECT_EQ(upAt, expectedFrame) << "seed " << seed;
        if (expectedFrame != 0) {
            ++raised;
            EXPECT_EQ(downAt - upAt, 180) << "seed " << seed;
            // Raising the shield spends the only charge, so it comes up just once even when the
            // window is still open afterwards.
            EXPECT_EQ(round.board().shieldCharges, 0);
            EXPECT_EQ(recorder.only("shield"),
                      (std::vector<std::string>{"shield on", "shield off"}));
        }
    }
    // Guards against seeds that never raise the shield, which would skip the checks on its
    // duration and charge.
    EXPECT_GT(raised, 0);
}

TEST(RoundClock, ShieldStaysDownOutsideItsWindowAndWithoutCharges) {
    struct Case {
        float timeLeft;
        int charges;
    };
    // Each case lacks one condition: 60 s is ahead of level 30's window though a charge is left,
    // and 50 s is inside it with no charge.
    for (const Case& c : {Case{60.f, 1}, Case{50.f, 0}}) {
        qv_randSeed(1);
        RoundRules::resetSharedShieldFrames();
        RoundRules round(setupFor(30), nullptr);
        round.beginOtherUpdate();
        round.board().unschedulePacing();
        round.board().shieldCharges = c.charges;
        round.timeLeft = c.timeLeft;
        // With the pacing off nothing else draws, so an unchanged generator state shows that the
        // chance was not even drawn, rather than drawn and missed.
        const std::vector<unsigned char> before = qv_randGetStatus();
        runFrames(round, 600);
        EXPECT_FALSE(round.board().shieldVisible);
        EXPECT_EQ(qv_randGetStatus(), before) << "no draw at " << c.timeLeft << " s";
    }
}

// Selecting a lane's front and moving it to another lane by taps on scripted boards: lines,
// moves without a line, empty and full lanes, props, the pacing penalty of each tap, and the
// two buttons.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TouchRecorder.h"

using board_test::expectLanes;
using board_test::fill;
using board_test::Lanes;
using board_test::roadCell;
using board_test::runFrames;
using board_test::setupFor;
using board_test::TouchRound;

// No frame runs between the taps of a case, so what changes in the counters comes from the taps
// alone. The first tap on an occupied lane selects its front; the next one puts it back when it
// hits the same lane, and tries to move it when it hits another.
TEST(TouchMoves, TapSequencesOnScriptedBoards) {
    struct Case {
        const char* name;
        // Kinds run from the far row to the near one, so a lane's last entry is its front: {14,
        // 15} in lane 0 puts 14 in row 0 and 15 in row 1, at tag 4.
        Lanes start;
        std::vector<int> taps;  // lanes tapped in turn
        Lanes end;
        std::vector<std::string> sounds;
        // Selecting costs nothing. Putting a candy back, moving it or having it refused by a full
        // lane costs 10.
        int penalty;      // frames the next advance and wobble were held back
        int selectedTag;  // 0 for none
        int scoreEvents;
        // The line that empties lanes 0 and 2 leaves the two 15s, so 1 + 2 = 3; the board clear
        // leaves nothing, so only the select's 1.
        int squashes;  // the select squash, plus one per candy left after a line or a prop
        // One for each tap that tries to move a candy, the refused move included. Putting a candy
        // back asks for none.
        int warningChecks;
    };
    const char* kSelect = "sound music/select.wav";
    const char* kNoLine = "sound music/notSelect.wav";
    const Case cases[] = {
        {"empty lane, nothing selected",
         {{{14}, {}, {15}}},
         {1},
         {{{14}, {}, {15}}},
         {},
         0,
         0,
         0,
         0,
         0},
        {"select", {{{14, 15}, {16}, {}}}, {0}, {{{14, 15}, {16}, {}}}, {kSelect}, 0, 4, 0, 1, 0},
        {"select and deselect",
         {{{14, 15}, {16}, {}}},
         {0, 0},
         {{{14, 15}, {16}, {}}},
         {kSelect, kNoLine},
         10,
         0,
         0,
         1,
         0},
        {"a line of three empties its lane",
         {{{14}, {15, 15}, {14, 14}}},
         {0, 2},
         {{{}, {15, 15}, {}}},
         {kSelect, "sound music/remove.wav"},
         10,
         0,
         1,
         3,
         1},
        {"a line leaves the candy behind it as front",
         {{{16, 14}, {}, {15, 14, 14}}},
         {0, 2},
         {{{16}, {}, {15}}},
         {kSelect, "sound music/remove.wav"},
         10,
         0,
         1,
         3,
         1},
        {"one equal candy is no line",
         {{{16}, {14, 15}, {}}},
         {0, 1},
         {{{}, {14, 15, 16}, {}}},
         {kSelect, kNoLine},
         10,
         0,
         0,
         1,
         1},
        {"two equal candies behind another colour",
         {{{14}, {14, 14, 15}, {}}},
         {0, 1},
         {{{}, {14, 14, 15, 14}, {}}},
         {kSelect, kNoLine},
         10,
         0,
         0,
         1,
         1},
        {"an empty lane takes it in row 0",
         {{{14, 15}, {}, {16}}},
         {0, 1},
         {{{14}, {15}, {16}}},
         {kSelect, kNoLine},
         10,
         0,
         0,
         1,
         1},
        {"a lane with its near row taken refuses it",
         {{{14}, {15, 16, 15, 16, 15, 16, 15, 16, 15}, {}}},
         {0, 1},
         {{{14}, {15, 16, 15, 16, 15, 16, 15, 16, 15}, {}}},
         {kSelect},
         10,
         0,
         0,
         1,
         1},
        {"a lane clear fires on a lane about to overflow",
         {{{24}, {15, 16, 15, 16, 15, 16, 15, 16}, {17}}},
         {0, 1},
         {{{}, {}, {17}}},
         {kSelect, "sound music/rowAndColumn.wav"},
         10,
         0,
         1,
         2,
         1},
        {"a board clear fires",
         {{{14, 29}, {15}, {16, 17}}},
         {0, 2},
         {{{}, {}, {}}},
         {kSelect, "sound music/allBomb.wav"},
         10,
         0,
         1,
         1,
         1},
        {"after a move the next tap selects again",
         {{{16}, {14, 15}, {17}}},
         {0, 1, 2},
         {{{}, {14, 15, 16}, {17}}},
         {kSelect, kNoLine, kSelect},
         10,
         3,
         0,
         2,
         1},
    };
    for (const Case& c : cases) {
        TouchRound r(setupFor(6));
        fill(r.board(), c.start);
        // This sets the advance counter to 100. A tap needs at least 4, and a penalty of 10 still
        // leaves 90, so the pacing turns away no later tap of a sequence.
        r.startRunning();
        // Both counters are read after the start, which sets the advance counter itself, and
        // before the first tap. The differences below are then the penalty alone.
        const int ticks = r.board().advanceTicks;
        const int wobble = r.board().wobbleTicks;
        for (int lane : c.taps) {
            // The result tells that a target was hit, not that the board changed, so a tap on an
            // empty lane or a refused move still returns true.
            EXPECT_TRUE(r.tap(lane)) << c.name << ": every tap lands on a target";
        }
        expectLanes(r.board(), c.end, c.name);
        EXPECT_EQ(r.recorder.only("sound"), c.sounds) << c.name;
        EXPECT_EQ(ticks - r.board().advanceTicks, c.penalty) << c.name;
        EXPECT_EQ(wobble - r.board().wobbleTicks, c.penalty) << c.name;
        const Candy* selected = r.touch.selectedCandy();
        // In the last case 17 stands alone in row 0 of lane 2, so its selection reads tag 3. No
        // selection is compared as 0, which is free because tags start at 1.
        EXPECT_EQ(selected ? selected->tag : 0, c.selectedTag) << c.name;
        EXPECT_EQ(r.board().scoreEvents, c.scoreEvents) << c.name;
        EXPECT_EQ(r.recorder.count("squash"), c.squashes) << c.name;
        EXPECT_EQ(r.recorder.count("seven"), c.warningChecks) << c.name;
        // A line or a prop must leave the pacing scheduled, or the board would stop advancing
        // after it.
        EXPECT_TRUE(r.board().isPacingScheduled()) << c.name;
        // Exactly one marker is up while something is selected.
        EXPECT_EQ(r.recorder.count("select") - r.recorder.count("deselect"),
                  c.selectedTag != 0 ? 1 : 0)
            << c.name;
    }
}

TEST(TouchMoves, MovedCandyJumpsAndTakesTheNewLane) {
    TouchRound r(setupFor(6));
    fill(r.board(), {{{14, 15, 16}, {17}, {}}});
    r.startRunning();
    ASSERT_TRUE(r.tap(0));
    // The id is kept because the move changes the tag; it is what shows below that the same candy
    // arrived in lane 1.
    const int id = r.touch.selectedCandy()->id;
    // Drops the lines of the fill and the select, so that the whole list compared below belongs to
    // the move.
    r.recorder.clear();
    ASSERT_TRUE(r.tap(1));
    // Deselected first, then an instant jump from tag 7 (row 2, lane 0) to tag 5 (row 1, lane 1).
    EXPECT_EQ(r.recorder.events,
              (std::vector<std::string>{"deselect 7", "move 7>5 0.0", "sound music/notSelect.wav",
                                        "seven", "highlight 1", "unhighlight 1"}));
    EXPECT_EQ(r.board().frontCandy(1)->id, id);
    // With 16 gone, 15 in row 1 is the new front of lane 0: tag 1 * 3 + 0 + 1 = 4.
    EXPECT_EQ(r.board().frontCandy(0)->tag, 4);
}

// The selection follows the candy and not its cell: an advance changes the tag under it, and the
// move that follows must start from the new one.
TEST(TouchMoves, SelectionRidesAlongWithAnAdvance) {
    TouchRound r(setupFor(6));
    fill(r.board(), {{{14, 15}, {16}, {}}});
    r.startRunning();
    ASSERT_TRUE(r.tap(0));
    // The advance is called directly, with no frames run, so it falls exactly between the select
    // and the move.
    r.board().createAnotherCandy();
    ASSERT_NE(r.touch.selectedCandy(), nullptr);
    EXPECT_EQ(r.touch.selectedCandy()->tag, 7) << "one row nearer, still selected";
    EXPECT_EQ(r.recorder.count("deselect"), 0);
    // Puts the counter well above the 4 a tap needs, so the move does not depend on what the
    // advance left there.
    r.board().advanceTicks = 100;
    // Lane 2 was empty before the advance and now holds one new candy. With 15 behind it there are
    // two, too few for a line whatever kind was drawn.
    ASSERT_TRUE(r.tap(2));
    EXPECT_EQ(r.board().frontCandy(2)->kind, 15);
    // The marker comes off at tag 7, where the candy stands now, and not at tag 4, where it was
    // selected.
    EXPECT_EQ(r.recorder.only("deselect"), (std::vector<std::string>{"deselect 7"}));
}

TEST(TouchMoves, AMoveRightAfterAnAdvanceHoldsTapsBackNineFrames) {
    TouchRound r(setupFor(6));
    fill(r.board(), {{{14, 15}, {16}, {17}}});
    // Started without startRunning, which would set the counter to 100; the frame counts below
    // need it to run from its own start.
    r.round.beginOtherUpdate();
    runFrames(r.round, 270);
    // The fill reports its four candies as new, and an advance adds one to each of the three
    // lanes.
    ASSERT_EQ(r.recorder.count("new"), 4 + 3) << "the first advance came";
    ASSERT_EQ(r.board().advanceTicks, 0);
    runFrames(r.round, 5);
    ASSERT_TRUE(r.tap(0));
    // Selecting at 5 was free; the move takes 10 and leaves 5 - 10 = -5.
    ASSERT_TRUE(r.tap(1));
    EXPECT_EQ(r.board().advanceTicks, -5);
    // After frame n the counter stands at -5 + n. Frame 8 gives 3, one short of the 4 a tap needs,
    // and the ninth gives 4. The refused taps cost nothing, or the ninth frame would come too
    // early.
    for (int frame = 1; frame <= 8; ++frame) {
        runFrames(r.round, 1);
        EXPECT_FALSE(r.tap(1)) << frame << " frames after the move";
    }
    runFrames(r.round, 1);
    EXPECT_TRUE(r.tap(1)) << "9 frames after the move";

    // The move and that select held the second advance back by 10 frames: it comes 280
    // frames after the first.
    const int newBefore = r.recorder.count("new");
    // Counted from the first advance: 5 frames before the move and 9 after it.
    int frames = 5 + 9;
    // The bound of 1000 ends the loop if no advance comes, so the test fails on the count instead
    // of hanging.
    while (r.recorder.count("new") == newBefore && frames < 1000) {
        runFrames(r.round, 1);
        ++frames;
    }
    // After 14 frames the counter is at 4, and an advance comes at 270, so 266 more frames are
    // needed: 14 + 266 = 280.
    EXPECT_EQ(frames, 280);
}

TEST(TouchMoves, PauseButtonPushesThePauseScreenOnly) {
    TouchRound r(setupFor(6));
    fill(r.board(), {{{14}, {15}, {}}});
    r.startRunning();
    ASSERT_TRUE(r.tap(0));
    r.recorder.clear();
    r.touch.menuClick(TouchRules::kPauseButton);
    EXPECT_EQ(r.recorder.events, (std::vector<std::string>{"sound music/menu.wav", "pause"}));
    // The select was free and no frame ran, so a counter still at 100 shows that the press left
    // the pacing alone.
    EXPECT_EQ(r.board().advanceTicks, 100);
    EXPECT_NE(r.touch.selectedCandy(), nullptr);
}

TEST(TouchMoves, AdvanceButton) {
    enum class Stage { Running, Guided, Countdown, TipPending, GoalBonus, Ended };
    struct Case {
        const char* name;
        int level;
        Stage stage;
        bool advances;
    };
    const Case cases[] = {
        {"running round", 6, Stage::Running, true},
        {"guided opening", 1, Stage::Guided, false},
        {"countdown", 6, Stage::Countdown, true},
        {"first press after the pointer", 2, Stage::TipPending, true},
        {"goal bonus", 6, Stage::GoalBonus, true},
        {"round over", 6, Stage::Ended, false},
    };
    for (const Case& c : cases) {
        RoundSetup setup = setupFor(c.level);
        // Pending only in its own stage. In the others the press must not report the tip as
        // cleared.
        setup.advanceTipPending = c.stage == Stage::TipPending;
        TouchRound r(setup);
        fill(r.board(), {{{14}, {15, 16}, {}}});
        switch (c.stage) {
            case Stage::Countdown:
                r.round.beginUpdate();
                break;
            case Stage::TipPending:
                // The guided moves are over and the pointer waits: board taps are refused and
                // neither the clock nor the pacing run.
                r.board().tutorial = false;
                // High enough for a tap, so the refusal on the next line is due to the waiting
                // pointer and not to the pacing.
                r.board().advanceTicks = 100;
                ASSERT_FALSE(r.tap(1)) << c.name;
                break;
            case Stage::GoalBonus:
                r.startRunning();
                // Five points short, so that one addScore reaches the goal and halts the board
                // while the round has not ended yet.
                r.board().score = r.board().goalScore - 5;
                r.round.addScore(0);
                ASSERT_TRUE(r.board().halted) << c.name;
                break;
            case Stage::Ended:
                r.startRunning();
                r.round.createWinScene(false);
                break;
            case Stage::Running:
                r.startRunning();
                break;
            case Stage::Guided:
                break;
        }
        // Taken before the press, because it decides which of the two sets of checks at the end of
        // the loop applies.
        const bool halted = r.board().halted;
        r.recorder.clear();
        const int ticks = r.board().advanceTicks;
        r.touch.menuClick(TouchRules::kAdvanceButton);
        if (!c.advances) {
            EXPECT_TRUE(r.recorder.events.empty()) << c.name;
            // An advance would have made six of the three candies.
            EXPECT_EQ(r.board().candies().size(), 3u) << c.name;
            continue;
        }
        std::vector<std::string> expected;
        if (c.stage == Stage::TipPending) {
            // The first press clears the tip before the click sounds.
            expected = {"tipcleared", "untip"};
        }
        expected.push_back("sound music/click.wav");
        // Must stop the test when there are too few events, since the range built next would
        // otherwise run past the end of the list.
        ASSERT_GE(r.recorder.events.size(), expected.size()) << c.name;
        // Only the start of the list is compared; the reports of the advance itself follow it.
        EXPECT_EQ(std::vector<std::string>(
                      r.recorder.events.begin(),
                      r.recorder.events.begin() + static_cast<long>(expected.size())),
                  expected)
            << c.name;
        // Every lane one row nearer behind a new far row.
        board_test::expectSettled(r.board());
        const std::vector<int> nearer[3] = {{14}, {15, 16}, {}};
        for (int lane = 0; lane < 3; ++lane) {
            const std::vector<int> kinds = board_test::laneKinds(r.board(), lane);
            // Each lane gains exactly one candy, the empty one too. Stopping here on a wrong size
            // also keeps begin() + 1 valid for an empty list.
            ASSERT_EQ(kinds.size(), nearer[lane].size() + 1) << c.name << ", lane " << lane;
            // The first kind is the newly drawn one and is left out; the rest must keep their
            // order.
            EXPECT_EQ(std::vector<int>(kinds.begin() + 1, kinds.end()), nearer[lane])
                << c.name << ", lane " << lane;
        }
        EXPECT_EQ(r.recorder.count("seven"), 1) << c.name;
        // From the first press the round runs from 0; otherwise one frame less to wait.
        EXPECT_EQ(r.board().advanceTicks, c.stage == Stage::TipPending ? -1 : ticks - 1) << c.name;
        EXPECT_TRUE(r.board().isPacingScheduled()) << c.name;
        EXPECT_FALSE(r.touch.advanceTipPending()) << c.name;
        if (halted) {
            // The pacing scheduled again finds the board halted and stops itself; the clock
            // and the taps stay off, and the press started nothing that would advance again.
            runFrames(r.round, 1);
            EXPECT_FALSE(r.board().isPacingScheduled()) << c.name;
            EXPECT_FALSE(r.round.isClockScheduled()) << c.name;
            EXPECT_FALSE(r.tap(1)) << c.name;
            EXPECT_EQ(r.board().candies().size(), 6u) << c.name;
            continue;
        }
        EXPECT_TRUE(r.round.isClockScheduled()) << c.name;
        // After the first press the counter is at -1, and 5 frames bring it to the 4 a tap needs.
        // The running round is at 99 and needs none.
        runFrames(r.round, c.stage == Stage::TipPending ? 5 : 0);
        EXPECT_TRUE(r.tap(1)) << c.name << ": taps are taken again";
    }
}

TEST(TouchMoves, AdvanceButtonPressingTheBoardFull) {
    // A full near row ends the round with end reason 0 at the next press: a win during the
    // goal bonus, a loss in the countdown, before the goal.
    struct Case {
        const char* name;
        bool goalBonus;
        bool win;
    };
    const Case cases[] = {
        {"goal bonus", true, true},
        {"countdown", false, false},
    };
    for (const Case& c : cases) {
        TouchRound r(setupFor(6));
        // Eight candies fill rows 0 to 7 of lane 0, with no three equal in a row. The first press
        // pushes the front into row 8, and the second finds it there and ends the round.
        fill(r.board(), {{{14, 15, 16, 14, 15, 16, 14, 15}, {16}, {}}});
        if (c.goalBonus) {
            r.startRunning();
            r.board().score = r.board().goalScore - 5;
            r.round.addScore(0);
        } else {
            r.round.beginUpdate();
        }
        r.touch.menuClick(TouchRules::kAdvanceButton);
        ASSERT_FALSE(r.round.hasEnded()) << c.name << ": row 8 was still free";
        r.touch.menuClick(TouchRules::kAdvanceButton);
        ASSERT_TRUE(r.round.hasEnded()) << c.name;
        EXPECT_EQ(r.round.result().win, c.win) << c.name;
        // The reason is set even for the win, unlike the wins by play in TouchRound_test.cpp,
        // which carry none. Comparing with an optional keeps reason 0 apart from no reason.
        EXPECT_EQ(r.round.result().endReason, std::optional<int>(0)) << c.name;
        // Dead from now on.
        const size_t candies = r.board().candies().size();
        // A third press must add no row to a round that has ended.
        r.touch.menuClick(TouchRules::kAdvanceButton);
        EXPECT_EQ(r.board().candies().size(), candies) << c.name;
    }
}

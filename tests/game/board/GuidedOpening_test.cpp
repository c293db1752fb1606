// The level-1 guided opening played tap by tap: only lane 1 can be taken, each of the two
// prepared moves has one accepted target, the pointers and the grey tint follow the moves, and
// the round starts after them, or waits for the advance button on a player's first round.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TouchRecorder.h"
#include "qvos/core/qv_rand.h"

using board_test::laneKinds;
using board_test::runFrames;
using board_test::runUntil;
using board_test::setupFor;
using board_test::TouchRound;

namespace {

std::vector<int> greyedTags(const CandyBoard& board) {
    std::vector<int> tags;
    for (int t = 1; t <= board_cell::kCells; ++t) {
        const Candy* c = board.candyAt(t);
        if (c && c->greyed) {
            tags.push_back(t);
        }
    }
    return tags;
}

int selectedTag(const TouchRules& touch) {
    const Candy* c = touch.selectedCandy();
    return c ? c->tag : 0;
}

}  // namespace

TEST(GuidedOpening, TwoPreparedMovesThenTheRound) {
    for (bool tipPending : {true, false}) {
        const std::string name = tipPending ? "first round ever" : "advance button known";
        qv_randSeed(7);
        RoundSetup setup = setupFor(1);
        setup.advanceTipPending = tipPending;
        TouchRound r(setup);
        CandyBoard& board = r.board();
        board.createCandy();
        r.round.beginUpdate();
        ASSERT_LT(runUntil(
                      r.round, [&] { return r.recorder.count("tip 1") == 1; }, 400),
                  400);
        ASSERT_TRUE(board.tutorial);
        EXPECT_FALSE(board.halted);
        EXPECT_FALSE(r.round.isClockScheduled()) << name << ": the clock waits for the moves";
        EXPECT_FALSE(board.isPacingScheduled()) << name;
        EXPECT_EQ(greyedTags(board), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10})) << name;
        const float clockAtStart = r.round.timeLeft;

        // Step 1: only lane 1's front (14 at tag 11) can be taken.
        r.recorder.clear();
        EXPECT_TRUE(r.tap(0));
        EXPECT_TRUE(r.tap(2));
        EXPECT_EQ(selectedTag(r.touch), 0) << name;
        EXPECT_EQ(r.recorder.count("sound"), 0) << name;
        ASSERT_TRUE(r.tap(1));
        EXPECT_EQ(selectedTag(r.touch), 11) << name;

        // Lane 0 is not the prepared target: nothing happens and the candy stays selected;
        // the guided moves cost no frames.
        r.recorder.clear();
        EXPECT_TRUE(r.tap(0));
        EXPECT_EQ(selectedTag(r.touch), 11) << name;
        EXPECT_EQ(r.recorder.only("sound").size(), 0u) << name;
        EXPECT_EQ(r.recorder.count("seven"), 0) << name;
        EXPECT_EQ(board.advanceTicks, 4) << name;
        // Tapping its own lane puts it back.
        EXPECT_TRUE(r.tap(1));
        EXPECT_EQ(selectedTag(r.touch), 0) << name;
        EXPECT_EQ(r.recorder.only("sound"), (std::vector<std::string>{"sound music/notSelect.wav"}))
            << name;
        EXPECT_EQ(board.advanceTicks, 4) << name;

        // Step 2: lane 1's 14 onto the two 14s of lane 2.
        ASSERT_TRUE(r.tap(1));
        r.recorder.clear();
        ASSERT_TRUE(r.tap(2));
        EXPECT_EQ(board.scoreEvents, 1) << name;
        EXPECT_EQ(laneKinds(board, 2).size(), 2u) << name;
        EXPECT_EQ(board.frontCandy(1)->tag, 8) << name;
        EXPECT_EQ(board.frontCandy(1)->kind, 16) << name;
        const std::vector<std::string> afterFirst = r.recorder.events;
        const auto at = [&](const std::string& e) {
            return std::find(afterFirst.begin(), afterFirst.end(), e) - afterFirst.begin();
        };
        // The pointer goes, the second move's candies come up, the second pointer shows, and
        // only then does the board squash.
        EXPECT_LT(at("word +11"), at("untip")) << name;
        EXPECT_LT(at("untip"), at("untint 7")) << name;
        EXPECT_EQ(r.recorder.only("untint"),
                  (std::vector<std::string>{"untint 7", "untint 8", "untint 10"}))
            << name;
        EXPECT_LT(at("untint 10"), at("tip 2")) << name;
        EXPECT_LT(at("tip 2"), at("squash 1")) << name;
        EXPECT_EQ(greyedTags(board), (std::vector<int>{1, 2, 3, 4, 5, 6})) << name;
        EXPECT_TRUE(board.tutorial) << name;

        // Step 3: now only lane 0 is accepted; lane 2 leaves the selection alone.
        ASSERT_TRUE(r.tap(1));
        EXPECT_EQ(selectedTag(r.touch), 8) << name;
        EXPECT_TRUE(r.tap(2));
        EXPECT_EQ(selectedTag(r.touch), 8) << name;
        EXPECT_EQ(board.scoreEvents, 1) << name;
        r.recorder.clear();
        ASSERT_TRUE(r.tap(0));
        EXPECT_EQ(board.scoreEvents, 2) << name;
        EXPECT_EQ(laneKinds(board, 0).size(), 2u) << name;
        EXPECT_FALSE(board.tutorial) << name;
        EXPECT_TRUE(greyedTags(board).empty()) << name;
        EXPECT_EQ(r.recorder.count("untint"), 6) << name;
        EXPECT_EQ(r.recorder.count("untip"), 1) << name;
        EXPECT_EQ(r.recorder.count("arrow"), tipPending ? 1 : 0) << name;
        EXPECT_EQ(r.round.isClockScheduled(), !tipPending) << name;
        EXPECT_EQ(board.isPacingScheduled(), !tipPending) << name;

        if (!tipPending) {
            // The round runs: its first advance comes 270 frames later.
            r.recorder.clear();
            runFrames(r.round, 270);
            EXPECT_EQ(r.recorder.count("new"), 3) << name;
            EXPECT_LT(r.round.timeLeft, clockAtStart) << name;
            continue;
        }

        // Step 4: the pointer waits on the advance button; the board stands and taps are
        // refused until it is pressed.
        r.recorder.clear();
        runFrames(r.round, 400);
        EXPECT_FALSE(r.tap(1)) << name;
        EXPECT_EQ(r.recorder.count("new"), 0) << name;
        EXPECT_EQ(r.round.timeLeft, clockAtStart) << name;
        r.touch.menuClick(TouchRules::kAdvanceButton);
        EXPECT_EQ(r.recorder.only("tipcleared").size(), 1u) << name;
        EXPECT_EQ(r.recorder.count("untip"), 1) << name;
        EXPECT_EQ(r.recorder.count("new"), 3) << name << ": the press also advances";
        EXPECT_FALSE(r.touch.advanceTipPending()) << name;
        EXPECT_TRUE(r.round.isClockScheduled()) << name;
        runFrames(r.round, 5);
        EXPECT_TRUE(r.tap(1)) << name;
        EXPECT_LT(r.round.timeLeft, clockAtStart) << name;
    }
}

// The board in time: advances every 270 frames, wobbles after 135 and then every 270, the
// advance itself (moves, new far row, fronts) and the end of the round when the near row is
// occupied. Frames are stepped at the fixed 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardRecorder.h"
#include "game/board/CandyBoard.h"
#include "qvos/core/qv_rand.h"

using board_test::BoardRecorder;
using board_test::fillLane;
using board_test::laneKinds;
using board_test::setupFor;

namespace {

constexpr float kFrame = 1.f / 60.f;

void runFrames(CandyBoard& board, int frames) {
    for (int i = 0; i < frames; ++i) {
        board.update(kFrame);
    }
}

// Advances show as pop-ins: three per advance.
int advances(const BoardRecorder& recorder) {
    int pops = 0;
    for (const std::string& e : recorder.events) {
        pops += e.size() > 4 && e.compare(e.size() - 4, 4, " pop") == 0 ? 1 : 0;
    }
    return pops / 3;
}

}  // namespace

TEST(CandyBoardPacing, AdvanceEvery270FramesAfterTheBoardStarts) {
    qv_randSeed(3);
    BoardRecorder recorder;
    CandyBoard board(setupFor(12), &recorder);
    board.createCandy();
    runFrames(board, 500);  // not started: nothing moves
    EXPECT_EQ(advances(recorder), 0);

    board.beginOtherUpdate();
    struct Step {
        int frames;  // frames since the board started
        int advances;
    };
    const Step steps[] = {{269, 0}, {270, 1}, {539, 1}, {540, 2}, {810, 3}};
    int done = 0;
    for (const Step& s : steps) {
        runFrames(board, s.frames - done);
        done = s.frames;
        EXPECT_EQ(advances(recorder), s.advances) << "after " << s.frames << " frames";
    }
    EXPECT_EQ(board.advanceTicks, 0);
    board_test::expectSettled(board);
}

TEST(CandyBoardPacing, ShiftedCounterShiftsTheNextAdvance) {
    qv_randSeed(4);
    BoardRecorder recorder;
    CandyBoard board(setupFor(12), &recorder);
    board.beginOtherUpdate();
    board.advanceTicks -= 10;  // as a move's penalty does
    runFrames(board, 279);
    EXPECT_EQ(advances(recorder), 0);
    runFrames(board, 1);
    EXPECT_EQ(advances(recorder), 1);
}

TEST(CandyBoardPacing, WobbleAfter135FramesThenEvery270) {
    struct Case {
        std::vector<int> lane0;  // candies on the board
        int wobblesEach;
    };
    const Case cases[] = {{{}, 0}, {{15}, 1}, {{15, 16}, 2}, {{15, 16, 14, 15}, 2}};
    for (const Case& c : cases) {
        qv_randSeed(8);
        BoardRecorder recorder;
        CandyBoard board(setupFor(12), &recorder);
        fillLane(board, 0, c.lane0);
        board.beginOtherUpdate();
        runFrames(board, 134);
        EXPECT_EQ(recorder.count("squash"), 0);
        runFrames(board, 1);
        EXPECT_EQ(recorder.count("squash"), c.wobblesEach) << c.lane0.size() << " candies";
        // The advance at frame 270 fills the board, so the next wobble always has two.
        runFrames(board, 269);
        EXPECT_EQ(recorder.count("squash"), c.wobblesEach);
        runFrames(board, 1);
        EXPECT_EQ(recorder.count("squash"), c.wobblesEach + 2);
    }
}

TEST(CandyBoardPacing, HaltedBoardUnschedulesItsPacing) {
    qv_randSeed(6);
    BoardRecorder recorder;
    CandyBoard board(setupFor(12), &recorder);
    board.createCandy();
    board.beginOtherUpdate();
    runFrames(board, 100);
    board.halted = true;
    runFrames(board, 1);
    EXPECT_FALSE(board.isPacingScheduled());
    EXPECT_EQ(board.advanceTicks, 100);
    board.halted = false;  // clearing the flag does not bring the pacing back by itself
    runFrames(board, 1000);
    EXPECT_EQ(advances(recorder), 0);
}

TEST(CandyBoardPacing, AdvanceMovesEveryCandyOneRowNearerAndAddsAFarRow) {
    qv_randSeed(11);
    BoardRecorder recorder;
    CandyBoard board(setupFor(30), &recorder);
    fillLane(board, 0, {15, 16, 15});
    fillLane(board, 2, {16});
    const int front0 = board.frontCandy(0)->id;
    const int front2 = board.frontCandy(2)->id;
    recorder.events.clear();

    board.createAnotherCandy();

    // Moves from the near end back, each over 0.2 s; the new row from lane 2 to lane 0, popping
    // in; the warning is looked at last.
    const std::vector<std::string> moves(recorder.events.begin(), recorder.events.begin() + 4);
    EXPECT_EQ(moves, (std::vector<std::string>{"move 7>10 0.2", "move 4>7 0.2", "move 3>6 0.2",
                                               "move 1>4 0.2"}));
    ASSERT_EQ(recorder.events.size(), 8u);
    EXPECT_EQ(recorder.events[4].substr(recorder.events[4].find('@')), "@3 pop");
    EXPECT_EQ(recorder.events[5].substr(recorder.events[5].find('@')), "@2 pop");
    EXPECT_EQ(recorder.events[6].substr(recorder.events[6].find('@')), "@1 pop");
    EXPECT_EQ(recorder.events[7], "seven");

    const std::vector<int> lane0 = laneKinds(board, 0);
    ASSERT_EQ(lane0.size(), 4u);
    EXPECT_EQ(std::vector<int>(lane0.begin() + 1, lane0.end()), (std::vector<int>{15, 16, 15}));
    // The fronts are the same candies, one row nearer; the empty lane's new candy is its front.
    EXPECT_EQ(board.frontCandy(0)->id, front0);
    EXPECT_EQ(board.frontCandy(2)->id, front2);
    EXPECT_EQ(board.frontCandy(2)->tag, 6);
    ASSERT_NE(board.frontCandy(1), nullptr);
    EXPECT_EQ(board.frontCandy(1)->tag, 2);
    board_test::expectSettled(board);
}

TEST(CandyBoardPacing, CandyInTheNearRowEndsTheRoundBeforeAnythingMoves) {
    struct Case {
        int nearLane;
        bool haltedByGoal;
        const char* expected;
    };
    const Case cases[] = {{0, false, "full loss"}, {2, false, "full loss"}, {1, true, "full win"}};
    for (const Case& c : cases) {
        qv_randSeed(2);
        BoardRecorder recorder;
        CandyBoard board(setupFor(70), &recorder);
        fillLane(board, c.nearLane, std::vector<int>(9, 14 + c.nearLane));
        fillLane(board, (c.nearLane + 1) % 3, {15});  // the other lanes are short
        board.halted = c.haltedByGoal;
        const std::vector<unsigned char> before = qv_randGetStatus();
        recorder.events.clear();

        board.createAnotherCandy();

        EXPECT_EQ(recorder.events, std::vector<std::string>{c.expected}) << "lane " << c.nearLane;
        EXPECT_TRUE(board.halted);
        EXPECT_EQ(board.candies().size(), 10u);
        EXPECT_EQ(board.candyAt(1 + (c.nearLane + 1) % 3)->kind, 15);
        EXPECT_EQ(qv_randGetStatus(), before);
    }
}

TEST(CandyBoardPacing, FullBoardDuringRunningPacingStopsTheBoard) {
    qv_randSeed(12);
    BoardRecorder recorder;
    CandyBoard board(setupFor(30), &recorder);
    fillLane(board, 1, std::vector<int>(8, 15));  // rows 0..7: the next advance fills row 8
    board.beginOtherUpdate();
    runFrames(board, 270);
    EXPECT_EQ(recorder.count("full"), 0);
    runFrames(board, 270);
    EXPECT_EQ(recorder.count("full loss"), 1);
    runFrames(board, 2000);
    EXPECT_EQ(recorder.count("full"), 1);
    EXPECT_FALSE(board.isPacingScheduled());
}

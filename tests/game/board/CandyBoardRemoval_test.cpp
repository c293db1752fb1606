// Lines of three after a move, the removal steps with their order of effects, the lane closing
// up, and the follow-up pass with its timing and its one pacing delay per pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardRecorder.h"
#include "game/board/CandyBoard.h"

using board_test::BoardRecorder;
using board_test::expectLanes;
using board_test::expectSettled;
using board_test::fill;
using board_test::fillLane;
using board_test::laneKinds;
using board_test::Lanes;
using board_test::setupFor;

namespace {

using board_test::Kinds;

// One update of this length is one frame; the tests count frames against the 0.12 s delay of the
// follow-up pass.
constexpr float kFrame = 1.f / 60.f;

}  // namespace

// The check looks at the lane's front and the two candies directly behind it, and runs only after
// the candy has been moved. It reports its own outcome: a line is removed and scored, anything
// else gives just the refusal sound.
TEST(CandyBoardRemoval, MovedColourCompletesALineOrNot) {
    struct Case {
        const char* name;
        Lanes before;
        int from, to;
        bool line;
        Lanes after;
    };
    // First case traced: the 14 from lane 1 lands at tag 10 in front of the 14s at 7 and 4, those
    // three go, and the 15 at tag 1 remains. In the last case the moved 14 has a 15 right behind
    // it, so the three 14s further back stay.
    const Case cases[] = {
        {"line with a candy behind it", {{{15, 14, 14}, {14}, {}}}, 1, 0, true, {{{15}, {}, {}}}},
        {"line filling rows 0..2", {{{}, {16, 14}, {14, 14}}}, 1, 2, true, {{{}, {16}, {}}}},
        {"second candy differs", {{{14, 15}, {}, {14}}}, 2, 0, false, {{{14, 15, 14}, {}, {}}}},
        {"first candy differs", {{{15, 14}, {}, {14}}}, 2, 0, false, {{{15, 14, 14}, {}, {}}}},
        {"only one candy behind", {{{}, {14}, {14}}}, 2, 1, false, {{{}, {14, 14}, {}}}},
        {"a line lower in the lane does not count",
         {{{14, 14, 14, 15}, {14}, {}}},
         1,
         0,
         false,
         {{{14, 14, 14, 15, 14}, {}, {}}}},
    };
    for (const Case& c : cases) {
        BoardRecorder recorder;
        CandyBoard board(setupFor(40), &recorder);
        fill(board, c.before);
        // The return value is the tag of the new cell, and 0 means no move was made. Without this
        // check a refused move would look like a missing line.
        ASSERT_GT(board.moveFrontCandy(c.from, c.to), 0) << c.name;
        // Drops the lines for filling and moving, so that the single event expected without a line
        // is the sound alone.
        recorder.events.clear();
        EXPECT_EQ(board.checkMovedCandyLine(c.to), c.line) << c.name;
        expectLanes(board, c.after, c.name);
        EXPECT_EQ(recorder.count("score 0"), c.line ? 1 : 0) << c.name;
        EXPECT_EQ(recorder.count("sound music/notSelect.wav"), c.line ? 0 : 1) << c.name;
        if (!c.line) {
            EXPECT_EQ(recorder.events.size(), 1u) << c.name;
        }
    }
}

// Fixes the order of the reports for a line at tags 4, 7 and 10: sound, particle on the middle
// cell, score, the three removals starting with the middle candy, then the fly particles from the
// front backwards.
TEST(CandyBoardRemoval, LineRemovalEffectsInOrder) {
    BoardRecorder recorder;
    CandyBoard board(setupFor(40), &recorder);
    fill(board, {{{16, 14, 14}, {14}, {}}});
    // The id is noted because it stays with the candy, whereas tags change as candies move.
    const int behind = board.candyAt(1)->id;
    ASSERT_EQ(board.moveFrontCandy(1, 0), 10);
    recorder.events.clear();

    ASSERT_TRUE(board.checkMovedCandyLine(0));
    // The line removal does not wobble the lane by itself; this separate call adds the last event,
    // for the one candy left at tag 1.
    board.candyActionAll();

    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{
                  "sound music/remove.wav", "particle particle/removeCandy.plist 7", "score 0",
                  "gone 14@7", "gone 14@4", "gone 14@10", "fly 10", "fly 7", "fly 4", "squash 1"}));
    // The front has passed to the candy that stood behind the line, the 16 at tag 1.
    EXPECT_EQ(board.frontCandy(0)->id, behind);
}

// A move lands one row past the front of the target lane, at that front's tag + 3, or in row 0 if
// the lane is empty. Both lanes' fronts have to follow, since the next move starts from them.
TEST(CandyBoardRemoval, MoveGoesOneRowNearerThanTheTargetFront) {
    BoardRecorder recorder;
    CandyBoard board(setupFor(40), &recorder);
    fill(board, {{{15, 16}, {17}, {}}});
    const int moving = board.frontCandy(0)->id;
    recorder.events.clear();

    EXPECT_EQ(board.moveFrontCandy(0, 2), 3);  // empty lane: row 0
    EXPECT_EQ(recorder.events, std::vector<std::string>{"move 4>3 0.0"});
    EXPECT_EQ(board.frontCandy(2)->id, moving);
    EXPECT_EQ(board.frontCandy(0)->tag, 1);
    // The 16 goes on from lane 2: lane 1's front is the 17 at tag 2, so it lands at 2 + 3 = 5 and
    // lane 2 is empty again.
    EXPECT_EQ(board.moveFrontCandy(2, 1), 5);
    EXPECT_EQ(laneKinds(board, 1), (Kinds{17, 16}));
    expectSettled(board);

    // No cell left beyond the near row; the same lane is no move either.
    fillLane(board, 2, Kinds(9, 15));
    // Lane 2 now holds nine candies, rows 0 to 8, so there is no cell for a tenth.
    EXPECT_EQ(board.moveFrontCandy(1, 2), 0);
    EXPECT_EQ(board.moveFrontCandy(1, 1), 0);
    // A refused move leaves the front where it was.
    EXPECT_EQ(board.frontCandy(1)->tag, 5);
}

// Three props at the front give neither a line nor the refusal sound when a move is checked. The
// follow-up pass differs: it does remove three equal props in a row.
TEST(CandyBoardRemoval, PropIsNeverTestedForALine) {
    BoardRecorder recorder;
    CandyBoard board(setupFor(40), &recorder);
    fill(board, {{{24, 24}, {24}, {}}});
    board.moveFrontCandy(1, 0);
    recorder.events.clear();
    EXPECT_FALSE(board.checkMovedCandyLine(0));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(laneKinds(board, 0), (Kinds{24, 24, 24}));
}

// The call takes a tag, the lane and a number of rows. What happens depends on whether the tag is
// the lane's front: then the front passes backwards, otherwise the candies in front of the cell
// close up.
TEST(CandyBoardRemoval, DeleteLineCandyMovesTheFrontOnOrClosesTheLaneUp) {
    struct Case {
        const char* name;
        // With n = 3 on the front, only the front changes, from tag 10 to 10 - 3 * 3 = 1. All four
        // candies stay on the board and nothing is reported.
        int tag, n;
        Kinds after;   // lane 0 from the far end
        int frontTag;  // 0: none
        // Compared in full, so an empty list means that no report at all may come.
        std::vector<std::string> events;
    };
    // Lane 0 holds 14, 15, 16, 17 at tags 1, 4, 7, 10.
    const Case cases[] = {
        {"front, one row", 10, 1, {14, 15, 16}, 7, {"fly 10", "gone 17@10"}},
        {"behind the front, one row",
         4,
         1,
         {14, 16, 17},
         7,
         {"move 7>4 0.1", "move 10>7 0.1", "fly 4", "gone 15@4"}},
        {"row 0, one row",
         1,
         1,
         {15, 16, 17},
         7,
         {"move 4>1 0.1", "move 7>4 0.1", "move 10>7 0.1", "fly 1", "gone 14@1"}},
        {"empty cell", 13, 1, {14, 15, 16, 17}, 10, {}},
        {"front, three rows", 10, 3, {14, 15, 16, 17}, 1, {}},
    };
    for (const Case& c : cases) {
        BoardRecorder recorder;
        CandyBoard board(setupFor(40), &recorder);
        fillLane(board, 0, {14, 15, 16, 17});
        // The 17 at tag 10 is the front at the start. When a candy behind it goes, it must stay
        // the front, one row further back at tag 7.
        const int keptFront = board.candyAt(10)->id;
        recorder.events.clear();
        board.deleteLineCandy(c.tag, 0, c.n);
        EXPECT_EQ(laneKinds(board, 0), c.after) << c.name;
        EXPECT_EQ(recorder.events, c.events) << c.name;
        // The front is checked by hand because expectSettled cannot be used for all cases: after
        // the three-row case the front is at tag 1 while tag 10 is still occupied.
        const Candy* front = board.frontCandy(0);
        ASSERT_NE(front, nullptr) << c.name;
        EXPECT_EQ(front->tag, c.frontTag) << c.name;
        if (c.tag != 10) {
            EXPECT_EQ(front->id, keptFront) << c.name << ": the front is the same candy";
        }
    }
}

// With 1 as the last argument the call clears the other two lanes in the row of the given tag and
// leaves the candy at that tag alone. From an outer lane the middle one goes first; from the
// middle, lane 0 goes before lane 2.
TEST(CandyBoardRemoval, NeighboursInTheSameRowGoNearerLaneFirst) {
    struct Case {
        int lane;
        std::vector<std::string> removed;
    };
    // Row 1 of every lane is cleared around the candy of `lane`; lanes 0 and 2 have a candy in
    // front of row 1 that closes up, lane 1's row-1 candy is its front.
    const Case cases[] = {
        {0, {"gone 15@5", "gone 16@6"}},
        {1, {"gone 14@4", "gone 16@6"}},
        {2, {"gone 15@5", "gone 14@4"}},
    };
    for (const Case& c : cases) {
        BoardRecorder recorder;
        CandyBoard board(setupFor(40), &recorder);
        fill(board, {{{17, 14, 18}, {17, 15}, {17, 16, 19}}});
        // Row 1 has tags 4, 5 and 6 for lanes 0, 1 and 2.
        const int tag = 4 + c.lane;
        recorder.events.clear();
        board.caculateDeleteCandy(tag, c.lane, 1);

        std::vector<std::string> removed;
        // Moves and fly particles are left out, since only the order of the removals is compared.
        for (const std::string& e : recorder.events) {
            if (e.rfind("gone", 0) == 0) {
                removed.push_back(e);
            }
        }
        EXPECT_EQ(removed, c.removed) << "lane " << c.lane;
        Lanes after{{{17, 14, 18}, {17, 15}, {17, 16, 19}}};
        // Erasing the second entry gives the expected closing up: lane 0 goes from 17, 14, 18 to
        // 17, 18, while lane 1 simply loses its front.
        for (int l = 0; l < 3; ++l) {
            if (l != c.lane) {
                after.lane[l].erase(after.lane[l].begin() + 1);
            }
        }
        expectLanes(board, after, "lane " + std::to_string(c.lane));
    }
}

TEST(CandyBoardRemoval, FrontCandyRemovalAndLaneRemoval) {
    BoardRecorder recorder;
    CandyBoard board(setupFor(40), &recorder);
    fill(board, {{{14, 15, 16}, {17}, {18, 19}}});

    // With 2 as the last argument the candy at the tag itself goes and the neighbouring lanes are
    // untouched.
    board.caculateDeleteCandy(7, 0, 2);  // lane 0's front
    board.caculateDeleteCandy(2, 1, 2);  // lane 1's front in row 0: none after
    expectLanes(board, {{{14, 15}, {}, {18, 19}}}, "after the fronts");

    recorder.events.clear();
    // Tag 6 is the front of lane 2. The candies go from the near end to the far end, each with its
    // fly particle reported before its removal.
    board.deleteCandy(6);  // lane 2 from its front down
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"fly 6", "gone 19@6", "fly 3", "gone 18@3"}));
    expectLanes(board, {{{14, 15}, {}, {}}}, "after the lane");

    recorder.events.clear();
    // Tag 13 is row 4 of lane 0, which holds candies only at tags 1 and 4.
    board.reSetCandy(13, 1);  // nothing stands there: nothing moves
    EXPECT_TRUE(recorder.events.empty());
}

// The call only books the pass, and the board's updates carry it out, even though the pacing was
// never started. The eighth frame brings the time to 0.133 s, the first value past 0.12 s.
TEST(CandyBoardRemoval, FollowUpPassRunsOnThe8thFrameAfterTheCall) {
    CandyBoard board(setupFor(40), nullptr);
    fillLane(board, 0, {14, 14, 14});
    board.checkHasThree();
    EXPECT_EQ(board.candies().size(), 3u);  // nothing at once
    for (int i = 0; i < 7; ++i) {           // 7 frames = 0.1167 s < 0.12 s
        board.update(kFrame);
    }
    EXPECT_EQ(board.candies().size(), 3u);
    EXPECT_EQ(board.pendingFollowUpPasses(), 1);
    board.update(kFrame);
    EXPECT_TRUE(board.candies().empty());
    // The pass is used up once it has run; it does not repeat.
    EXPECT_EQ(board.pendingFollowUpPasses(), 0);
}

TEST(CandyBoardRemoval, FollowUpPassClearsEveryLineOnce) {
    struct Case {
        const char* name;
        Lanes before;
        Lanes after;
        int lines;
    };
    // The third case traced: the 14s at tags 8, 11 and 14 go, and the 15 at tag 17 moves three
    // rows back to 8, next to the 15s at 5 and 2. The pass is still working towards the far end
    // and takes these as well. Four 15s lose tags 10, 7 and 4, because the search begins at the
    // near end.
    const Case cases[] = {
        {"middle of a lane: the candies in front close up three rows",
         {{{15, 14, 14, 14, 16, 17}, {}, {}}},
         {{{15, 16, 17}, {}, {}}},
         1},
        {"line at the front: the candy behind it becomes the front",
         {{{}, {}, {15, 16, 14, 14, 14}}},
         {{{}, {}, {15, 16}}},
         1},
        {"closing up forms a lower line, found later in the same pass",
         {{{}, {15, 15, 14, 14, 14, 15}, {}}},
         {{{}, {}, {}}},
         2},
        {"two separate lines", {{{14, 14, 14}, {16}, {16, 16, 16, 17}}}, {{{}, {16}, {17}}}, 2},
        {"four in a row clears the nearest three",
         {{{15, 15, 15, 15}, {}, {}}},
         {{{15}, {}, {}}},
         1},
        {"props in a row go like a colour line", {{{}, {27, 27, 27}, {}}}, {{{}, {}, {}}}, 1},
        {"no line", {{{14, 14, 15}, {15, 14, 15}, {16}}}, {{{14, 14, 15}, {15, 14, 15}, {16}}}, 0},
    };
    for (const Case& c : cases) {
        BoardRecorder recorder;
        CandyBoard board(setupFor(40), &recorder);
        fill(board, c.before);
        // The pacing is not running, so these counters do not count frames here and any change
        // comes from the pass. The values are well above 5, so the delay shows as a plain
        // difference.
        board.advanceTicks = 100;
        board.wobbleTicks = 50;
        board.checkHasThree();
        for (int i = 0; i < 8; ++i) {
            board.update(kFrame);
        }
        expectLanes(board, c.after, c.name);
        EXPECT_EQ(recorder.count("score 0"), c.lines) << c.name;
        EXPECT_EQ(recorder.count("sound music/remove.wav"), c.lines) << c.name;
        // Three removals per line, so a candy is neither removed twice nor taken along with a
        // neighbouring line.
        EXPECT_EQ(recorder.count("gone"), 3 * c.lines) << c.name;
        // One delay of 5 frames per pass that found anything, however many lines.
        EXPECT_EQ(board.advanceTicks, c.lines > 0 ? 95 : 100) << c.name;
        EXPECT_EQ(board.wobbleTicks, c.lines > 0 ? 45 : 50) << c.name;
    }
}

// Compares ids, so it would notice if candies were created anew in place of being moved.
TEST(CandyBoardRemoval, FollowUpPassKeepsTheCandiesThatMoveBack) {
    BoardRecorder recorder;
    CandyBoard board(setupFor(40), &recorder);
    fillLane(board, 0, {15, 14, 14, 14, 16, 17});
    const int sixteen = board.candyAt(13)->id;
    const int seventeen = board.candyAt(16)->id;
    recorder.events.clear();
    board.checkHasThree();
    for (int i = 0; i < 8; ++i) {
        board.update(kFrame);
    }
    // Closing up by three rows takes 9 off a tag: 13 becomes 4 and 16 becomes 7.
    EXPECT_EQ(board.candyAt(4)->id, sixteen);
    EXPECT_EQ(board.candyAt(7)->id, seventeen);
    EXPECT_EQ(board.frontCandy(0)->id, seventeen);
    // The moves are reported before the removals. For a while a listener therefore has a moved
    // candy and an old 14 both at tag 4, and likewise at 7, so it has to tell candies apart by
    // more than their tag.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                   "move 13>4 0.1", "move 16>7 0.1", "sound music/remove.wav",
                                   "particle particle/removeCandy.plist 7", "score 0", "gone 14@7",
                                   "gone 14@4", "gone 14@10", "fly 10", "fly 7", "fly 4"}));
}

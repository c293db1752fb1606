// Every prop effect on small scripted boards: what is removed, how the lanes close up, which
// sound and line effects are reported, and what the follow-up pass does afterwards; and the
// colour the colour bomb takes.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "BoardRecorder.h"
#include "game/board/CandyBoard.h"
#include "qvos/core/qv_rand.h"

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

// Whether `wanted` occurs in `events` in this order (other events may come between).
bool inOrder(const std::vector<std::string>& events, const std::vector<std::string>& wanted) {
    // Index of the first wanted line still to be met. One pass over the events is enough: each
    // event can match just one wanted line, so a line wanted twice must occur twice, and an empty
    // list is met by any events.
    size_t next = 0;
    for (const std::string& e : events) {
        if (next < wanted.size() && e == wanted[next]) {
            ++next;
        }
    }
    return next == wanted.size();
}

}  // namespace

// Each case is checked twice: right after the prop has fired, when lanes have closed up but any
// line formed that way still stands, and again once the follow-up pass has had time to run. That
// split shows which removals belong to the prop and which to the pass.
TEST(CandyBoardProps, EachPropClearsItsPattern) {
    // Level 40 at score 0: colours 14..16 are in play, so 17 serves as a colour the colour
    // bomb can never pick.
    struct Case {
        // Lanes are written from row 0, so the last kind is the front. A cell's tag is row * 3 +
        // lane + 1: the 24 in row 3 of lane 1 has tag 3 * 3 + 1 + 1 = 11.
        const char* name;
        Lanes before;
        int lane;  // the prop is this lane's front
        Lanes fired;
        Lanes afterPass;
        const char* sound;
        // Counted right after firing. A pass can be asked for even when it then finds no line, so
        // this may be 1 while passLines is 0.
        int passes;     // follow-up passes asked for
        int passLines;  // lines those passes remove
        std::vector<std::string> events;
    };
    // Row clear traced: the 25 stands at tag 5, row 1. In lane 0 the 15 at tag 4 goes and the 16
    // in front of it moves from 7 to 4; in lane 2 the 14 at tag 6 is itself the front, so nothing
    // moves there. In the next case the same closing up leaves 14, 14, 14 in lane 0, which stays
    // until the pass takes it.
    const Case cases[] = {
        {"lane clear takes the whole lane",
         {{{14, 15}, {15, 16, 14, 24}, {16}}},
         1,
         {{{14, 15}, {}, {16}}},
         {{{14, 15}, {}, {16}}},
         "music/rowAndColumn.wav",
         0,
         0,
         {"fly 11", "fly 8", "fly 5", "fly 2", "effect 11 1 along"}},
        {"row clear: a side lane closes up, the other loses its front",
         {{{14, 15, 16}, {16, 25}, {15, 14}}},
         1,
         {{{14, 16}, {16}, {15}}},
         {{{14, 16}, {16}, {15}}},
         "music/rowAndColumn.wav",
         1,
         0,
         {"move 7>4 0.1", "fly 4", "gone 15@4", "fly 6", "gone 14@6", "fly 5", "gone 25@5",
          "effect 5 1 across"}},
        {"row clear closes a lane into a line that the pass removes",
         {{{14, 14, 15, 14}, {16, 15, 25}, {}}},
         1,
         {{{14, 14, 14}, {16, 15}, {}}},
         {{{}, {16, 15}, {}}},
         "music/rowAndColumn.wav",
         1,
         1,
         {"effect 8 1 across"}},
        {"three lane-clear props in a line go like colours, without firing",
         {{{24, 24, 15, 24}, {16, 15, 25}, {}}},
         1,
         {{{24, 24, 24}, {16, 15}, {}}},
         {{{}, {16, 15}, {}}},
         "music/rowAndColumn.wav",
         1,
         1,
         {"effect 8 1 across"}},
        {"cross: its lane and both neighbours",
         {{{14, 15, 26}, {15, 16, 14, 16}, {16, 14, 15}}},
         0,
         {{{}, {15, 16, 16}, {16, 14}}},
         {{{}, {15, 16, 16}, {16, 14}}},
         "music/rowAndColumn.wav",
         1,
         0,
         {"effect 7 0 across", "effect 7 0 along"}},
        {"bomb in row 4 clears rows 4 and 3, side lanes closing up",
         {{{14, 15, 16, 14, 15, 16, 14}, {15, 16, 14, 15, 27}, {16, 14, 15, 16, 14}}},
         1,
         {{{14, 15, 16, 16, 14}, {15, 16, 14}, {16, 14, 15}}},
         {{{14, 15, 16, 16, 14}, {15, 16, 14}, {16, 14, 15}}},
         "music/bomb.wav",
         0,
         0,
         {"bomb 14"}},
        {"bomb in row 0 clears rows 0 and 1",
         {{{14, 15, 16}, {16, 14}, {27}}},
         2,
         {{{16}, {}, {}}},
         {{{16}, {}, {}}},
         "music/bomb.wav",
         0,
         0,
         {"bomb 3"}},
        {"colour bomb takes every candy of one colour",
         {{{15, 17, 15}, {17, 15, 28}, {15}}},
         1,
         {{{17}, {17}, {}}},
         {{{17}, {17}, {}}},
         "music/sameBomb.wav",
         1,
         0,
         {"gone 28@8", "gone 15@7", "gone 15@5", "gone 15@3", "move 4>1 0.1", "gone 15@1"}},
        {"colour bomb without a colour on the board takes only itself",
         {{{24, 25}, {28}, {}}},
         1,
         {{{24, 25}, {}, {}}},
         {{{24, 25}, {}, {}}},
         "music/sameBomb.wav",
         0,
         0,
         {"gone 28@2"}},
        {"board clear takes every candy",
         {{{14, 15}, {16, 29}, {14}}},
         1,
         {{{}, {}, {}}},
         {{{}, {}, {}}},
         "music/allBomb.wav",
         0,
         0,
         {"fly 1", "fly 2", "fly 3", "fly 4", "fly 5"}},
        {"clock stop removes itself and stops the clock",
         {{{14}, {15, 30}, {}}},
         1,
         {{{14}, {15}, {}}},
         {{{14}, {15}, {}}},
         nullptr,
         0,
         0,
         {"clockstop", "fly 5", "gone 30@5"}},
    };
    for (const Case& c : cases) {
        // The colour bomb draws at random, so every case starts from the same seed. Its first case
        // has 15 as the only colour both in play and on the board, so the expected result does not
        // hang on the draw.
        qv_randSeed(7);
        BoardRecorder recorder;
        CandyBoard board(setupFor(40), &recorder);
        fill(board, c.before);
        // The pointer serves only to read the tag and kind for the call. The effect removes this
        // candy, so the pointer must not be used afterwards.
        const Candy* prop = board.frontCandy(c.lane);
        ASSERT_NE(prop, nullptr) << c.name;
        // Filling the lanes reports each new candy; those lines must go so that the first event
        // below is the prop's sound.
        recorder.events.clear();
        board.dealWithProp(prop->tag, prop->kind, c.lane);
        expectLanes(board, c.fired, c.name);
        EXPECT_EQ(board.pendingFollowUpPasses(), c.passes) << c.name;
        // A null sound stands for a silent prop: the first event is then not looked at, and the
        // count below must be 0.
        if (c.sound) {
            ASSERT_FALSE(recorder.events.empty()) << c.name;
            EXPECT_EQ(recorder.events.front(), std::string("sound ") + c.sound) << c.name;
        }
        // This has to be counted before the frames below, because a pass that removes a line plays
        // a sound of its own.
        EXPECT_EQ(recorder.count("sound"), c.sound ? 1 : 0) << c.name;
        EXPECT_TRUE(inOrder(recorder.events, c.events)) << c.name;
        EXPECT_EQ(recorder.count("score"), 0) << c.name << ": scoring is the caller's";

        // Ten frames are about 0.167 s, enough for the pass, which is due after 0.12 s. The
        // board's pacing was never started, so no advance can add candies meanwhile.
        for (int i = 0; i < 10; ++i) {
            board.update(1.f / 60.f);
        }
        expectLanes(board, c.afterPass, std::string(c.name) + " after the pass");
        EXPECT_EQ(board.pendingFollowUpPasses(), 0) << c.name;
        // A removed line is reported with kind 0, so this counts lines and not candies.
        EXPECT_EQ(recorder.count("score 0"), c.passLines) << c.name;
    }
}

TEST(CandyBoardProps, PropEffectOnAColourCandyAndOnAWrongCell) {
    // The goal bonus fires prop effects on colour fronts; a cell that is not the lane's front
    // is refused.
    BoardRecorder recorder;
    // No seed is needed here: the lane clear involves no choice of colour.
    CandyBoard board(setupFor(40), &recorder);
    fill(board, {{{14, 15}, {16, 14, 15}, {15}}});
    recorder.events.clear();
    // Tag 2 is row 0 of lane 1, while that lane's front is the 15 at tag 8. A refused call must
    // leave the lanes alone and report nothing, not even a sound.
    board.dealWithProp(board_cell::tagOf(0, 1), 24, 1);
    expectLanes(board, {{{14, 15}, {16, 14, 15}, {15}}}, "not the front");
    EXPECT_TRUE(recorder.events.empty());

    // The candy at tag 8 is a 15, yet the call passes 24: the effect follows the kind handed in
    // and not the kind of the candy standing there.
    board.dealWithProp(board_cell::tagOf(2, 1), 24, 1);
    expectLanes(board, {{{14, 15}, {}, {15}}}, "lane clear on a colour front");
}

TEST(CandyBoardProps, ColourBombPicksAColourOnTheBoardWithOneDrawPerTry) {
    // Level 200 at score 0: colours 14..16 are in play. Each try draws a colour in play and
    // then looks at the board, so the draws the pick costs are known from the seed alone: one
    // when the board decides at the first look, else as many as it takes to land on a colour
    // that is there. A pick that skips or adds a draw shifts the rest of the round.
    struct Case {
        const char* name;
        Kinds kinds;  // lane 0
        std::set<int> allowed;
        bool decidedAtFirstLook;
    };
    const Case cases[] = {
        {"two colours in play", {14, 16, 24, 16}, {14, 16}, false},
        {"only props", {24, 25, 29}, {0}, true},
        {"empty board", {}, {0}, true},
        {"only colours not in play: the nearest, without drawing for ever",
         {18, 20, 24},
         {20},
         true},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (unsigned seed = 1; seed <= 20; ++seed) {
            CandyBoard board(setupFor(200), nullptr);
            fillLane(board, 0, c.kinds);
            qv_randSeed(seed);
            const int colour = board.getRemoveSameCandyNum();
            const uint32_t nextDraw = qv_rand();
            EXPECT_EQ(c.allowed.count(colour), 1u) << c.name << ", seed " << seed << ": " << colour;
            seen.insert(colour);

            // The same seed replayed by hand: a colour in play is 14 + draw mod 3.
            qv_randSeed(seed);
            int drawn = 14 + static_cast<int>(qv_rand() % 3);
            while (!c.decidedAtFirstLook && c.allowed.count(drawn) == 0) {
                drawn = 14 + static_cast<int>(qv_rand() % 3);
            }
            if (!c.decidedAtFirstLook) {
                EXPECT_EQ(colour, drawn) << c.name << ", seed " << seed;
            }
            EXPECT_EQ(nextDraw, qv_rand())
                << c.name << ", seed " << seed << ": the pick did not cost the draws it should";
        }
        EXPECT_EQ(seen, c.allowed) << c.name;
    }
}

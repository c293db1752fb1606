// Which taps the round takes and which lane a tap hits: the refusals, the targets' rectangles
// at their rows' scales, the middle lane tested first and the screen centre choosing the side
// lane, and the lane highlight shown while the finger is down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchRecorder.h"

using board_test::fill;
using board_test::Lanes;
using board_test::roadCell;
using board_test::setupFor;
using board_test::TouchRound;

namespace {

// Every lane has a front: lane 0 at tag 4, lane 1 at tag 2, lane 2 at tag 9.
const Lanes kThreeFronts{{{14, 15}, {16}, {14, 15, 16}}};

}  // namespace

TEST(TouchHitTest, TapsFindTheirLaneOnTheRoad) {
    // Row 4 of lane 0 is centred at (460, 380), 150 points wide at scale 0.73: 54.75 to either
    // side; lane 1's row 4 target at x 640 starts 54.75 points left of it.
    struct Case {
        const char* name;
        DesignPoint point;
        int lane;  // the lane hit, -1 for none
    };
    const Case cases[] = {
        {"lane 0, row 4 centre", roadCell(13), 0},
        {"lane 1, far row", roadCell(2), 1},
        {"lane 2, near row", roadCell(27), 2},
        {"lane 0 target, just inside its right edge", {514.7f, 380.f}, 0},
        {"gap between lanes 0 and 1", {515.3f, 380.f}, -1},
        {"lane 1 target, just inside its left edge", {585.3f, 380.f}, 1},
        // Lane 1's far target: 29.25 points above its centre at scale 0.45.
        {"far row, just inside its top edge", {640.f, 649.2f}, 1},
        {"far row, just above its top edge", {640.f, 649.3f}, -1},
        {"off the road on the right", {1200.f, 380.f}, -1},
    };
    for (const Case& c : cases) {
        TouchRound r(setupFor(6));
        fill(r.board(), kThreeFronts);
        r.startRunning();
        r.recorder.clear();
        const bool taken = r.touch.touchBegin(c.point);
        EXPECT_EQ(taken, c.lane >= 0) << c.name;
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_EQ(r.touch.isLaneHighlighted(lane), lane == c.lane) << c.name;
        }
        const Candy* selected = r.touch.selectedCandy();
        if (c.lane < 0) {
            EXPECT_EQ(selected, nullptr) << c.name;
            EXPECT_TRUE(r.recorder.events.empty()) << c.name;
        } else {
            ASSERT_NE(selected, nullptr) << c.name;
            EXPECT_EQ(selected, r.board().frontCandy(c.lane)) << c.name;
            // The tap acts first; the highlight comes up after it.
            EXPECT_EQ(r.recorder.events.back(), "highlight " + std::to_string(c.lane)) << c.name;
        }
    }
}

TEST(TouchHitTest, MiddleLaneFirstThenTheSideOfTheScreenCentre) {
    // Every target stacked on the screen centre: lane 1's small, the side lanes' large enough
    // to reach across the centre, so only the order of the tests tells the lanes apart.
    std::array<DesignPoint, board_cell::kCells> cells;
    cells.fill(DesignPoint{640.f, 360.f});
    const TouchTargets stacked(
        cells, {DesignSize{400, 400}, DesignSize{40, 40}, DesignSize{400, 400}}, 640.f);
    struct Case {
        float x;
        int lane;
    };
    // Lane 1's largest target (row 8, scale 1.01) reaches 20.2 points to either side.
    const Case cases[] = {{640.f, 1}, {620.f, 1}, {619.f, 0}, {450.f, 0}, {661.f, 2}, {830.f, 2}};
    for (const Case& c : cases) {
        board_test::TouchRecorder recorder;
        RoundRules round(setupFor(6), &recorder);
        TouchRules touch(round, stacked, &recorder, false);
        fill(round.board(), kThreeFronts);
        round.beginOtherUpdate();
        round.board().advanceTicks = 100;
        EXPECT_TRUE(touch.touchBegin({c.x, 360.f})) << "x " << c.x;
        EXPECT_EQ(touch.selectedCandy(), round.board().frontCandy(c.lane)) << "x " << c.x;
        EXPECT_TRUE(touch.isLaneHighlighted(c.lane)) << "x " << c.x;
    }
}

TEST(TouchHitTest, RefusedTapsDoNothing) {
    struct Case {
        const char* name;
        bool halted;
        bool tipPending;
        bool tutorial;
        int advanceTicks;
        bool taken;
    };
    const Case cases[] = {
        {"running", false, false, false, 4, true},
        {"halted", true, false, false, 100, false},
        {"right after an advance", false, false, false, 3, false},
        {"after penalised taps", false, false, false, -6, false},
        {"advance pointer waiting", false, true, false, 100, false},
        {"advance tip still pending in the guided moves", false, true, true, 4, true},
    };
    for (const Case& c : cases) {
        RoundSetup setup = setupFor(6);
        setup.advanceTipPending = c.tipPending;
        TouchRound r(setup);
        fill(r.board(), kThreeFronts);
        r.board().halted = c.halted;
        r.board().tutorial = c.tutorial;
        r.board().advanceTicks = c.advanceTicks;
        r.recorder.clear();
        EXPECT_EQ(r.touch.touchBegin(roadCell(2)), c.taken) << c.name;
        EXPECT_EQ(r.touch.selectedCandy() != nullptr, c.taken) << c.name;
        if (!c.taken) {
            EXPECT_TRUE(r.recorder.events.empty()) << c.name;
            EXPECT_EQ(r.board().advanceTicks, c.advanceTicks) << c.name;
        }
    }
}

TEST(TouchHitTest, LiftHidesTheHighlightOnly) {
    TouchRound r(setupFor(6));
    fill(r.board(), kThreeFronts);
    r.startRunning();
    r.recorder.clear();
    r.touch.touchEnd();
    EXPECT_TRUE(r.recorder.events.empty()) << "no highlight to hide";

    ASSERT_TRUE(r.touch.touchBegin(roadCell(12)));
    r.recorder.clear();
    r.touch.touchEnd();
    EXPECT_EQ(r.recorder.events, (std::vector<std::string>{"unhighlight 2"}));
    EXPECT_FALSE(r.touch.isLaneHighlighted(2));
    EXPECT_NE(r.touch.selectedCandy(), nullptr) << "the tap took effect on the way down";
}

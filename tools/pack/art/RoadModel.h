#pragma once

// The geometric model of the round's perspective road: the one source of the round's layout.
// The road, its lane highlights, the 27 cell markers, the road corners and the control strip
// are all drawn from it, so candies, lanes and touch targets agree on every screen.
//
// Everything is in canvas pixels of the artists' 1280 x 720 canvas, origin top left, y down.
// Rows run from 0 (far end, top of the screen) to 8 (near end, bottom); a candy in row r is
// drawn at rowScale(r) = 0.45 + 0.07 r of its kCandySize x kCandySize picture. Rows are spaced
// so that the candies of one lane touch without overlapping; lanes are spaced along straight
// road edges that meet at one vanishing point, leaving a small gap between neighbouring lanes.
#include "game/board/BoardCell.h"

namespace pack::road {

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 720;
// Side of every candy picture's square canvas ("p10-…"), at scale 1.
constexpr int kCandySize = 84;
using board_cell::kLanes;
using board_cell::kRows;
constexpr double kCentreX = 640.0;
// Top edge of the far row's candies. The nine rows span 6.57 candy sizes (552 px), centred
// in the band [72, 648] that stays visible even on 20:9 phones, where the design canvas is
// cropped at the top and bottom.
constexpr double kBoardTop = 84.0;
// Far edge of the road picture, a little beyond the far row; the road runs off the bottom.
constexpr int kRoadFarY = 50;
constexpr int kRoadNearY = kCanvasHeight;

struct Point {
    double x = 0;
    double y = 0;
};

// 0.45 + 0.07 row, in single precision as the round computes it.
float rowScale(int row);
// Canvas y of the centre of a candy in `row` (rows may be fractional for drawing).
double rowCentreY(double row);
// The perspective factor of the road at canvas height y: lane pitch and road width scale with
// it. It is a straight line in y that is never below rowScale at a row centre.
double depthAt(double y);
// Distance between neighbouring lane centres at canvas height y.
double lanePitch(double y);
// Lane centre x (lane 0, 1, 2 from the left) at canvas height y.
double laneCentreX(int lane, double y);
// How far a side lane's centre line moves sideways per pixel of height (towards the middle
// as it goes up): the lean of side-lane candy pictures.
double laneLean();
// Half the width of the paved road (kerbs included) at canvas height y.
double roadHalfWidth(double y);
// The road outline: far-left, far-right, near-right, near-left corners of the paved road.
Point roadCorner(int index);  // 0 far left, 1 far right, 2 near left, 3 near right

// Where a candy of cell `tag` (1..27, tag = 3 row + lane + 1) must be drawn, in whole pixels.
Point cellCentre(int tag);
// The fixed correction that the round adds to each cell marker's position, converted to
// canvas pixels (the round adds dx, dy with y up).
Point cellCorrection(int tag);

}  // namespace pack::road

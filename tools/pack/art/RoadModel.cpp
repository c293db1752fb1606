#include "art/RoadModel.h"

#include <algorithm>
#include <cmath>

#include "game/board/BoardCell.h"

namespace pack::road {
namespace {

// Lane centres are this much farther apart than a candy is wide at the same depth, so the
// lanes read as three and a side-lane candy's lean never touches the middle lane.
constexpr double kLaneGap = 1.06;
// Kerb on each side of the outer lanes, in candy sizes at the same depth.
constexpr double kKerb = 0.16;

// The straight line depth(y) = a + b y: its slope is the one rowScale has against y in the
// middle of the board, and it is raised until it lies on or above rowScale at every row, so
// that lanes never come closer than kLaneGap candy widths.
struct DepthLine {
    double a = 0;
    double b = 0;
};

DepthLine makeDepthLine() {
    DepthLine line;
    const double middle = (kRows - 1) / 2.0;
    // d(rowScale)/d(row) = 0.07 and d(y)/d(row) = kCandySize * (0.45 + 0.07 row).
    line.b = 0.07 / (kCandySize * (0.45 + 0.07 * middle));
    line.a = -1e9;
    for (int r = 0; r < kRows; ++r) {
        line.a = std::max(line.a, static_cast<double>(rowScale(r)) - line.b * rowCentreY(r));
    }
    return line;
}

const DepthLine& depthLine() {
    static const DepthLine line = makeDepthLine();
    return line;
}

}  // namespace

float rowScale(int row) {
    return board_cell::rowScale(row);
}

double rowCentreY(double row) {
    // Candies of one lane touch: consecutive centres are half the sum of the two heights apart,
    // which sums to 0.225 + 0.45 r + 0.035 r^2 candy sizes below the far row's top edge.
    return kBoardTop + kCandySize * (0.225 + 0.45 * row + 0.035 * row * row);
}

double depthAt(double y) {
    return depthLine().a + depthLine().b * y;
}

double lanePitch(double y) {
    return kLaneGap * kCandySize * depthAt(y);
}

double laneCentreX(int lane, double y) {
    return kCentreX + (lane - 1) * lanePitch(y);
}

double laneLean() {
    return kLaneGap * kCandySize * depthLine().b;
}

double roadHalfWidth(double y) {
    return (1.5 * kLaneGap + kKerb) * kCandySize * depthAt(y);
}

Point roadCorner(int index) {
    const double y = index < 2 ? kRoadFarY : kRoadNearY;
    const double side = (index % 2 == 0) ? -1.0 : 1.0;
    return Point{kCentreX + side * roadHalfWidth(y), y};
}

Point cellCentre(int tag) {
    const int row = board_cell::rowOf(tag);
    const int lane = board_cell::laneOf(tag);
    const double y = std::round(rowCentreY(row));
    return Point{std::round(laneCentreX(lane, y)), y};
}

Point cellCorrection(int tag) {
    const board_cell::Offset fix = board_cell::correction(tag);
    return Point{static_cast<double>(fix.dx), static_cast<double>(-fix.dy)};  // canvas y runs down
}

}  // namespace pack::road

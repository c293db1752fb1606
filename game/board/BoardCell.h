#pragma once

// The geometry of the 27 cells, shared by the rules, the round screen, the asset tool's road
// model and the headless board check; keep this header free of dependencies.
//
// Addressing: lanes 0..2 left to right, rows 0 (far end) .. 8 (near end), and the tag
// t = 3 * row + lane + 1 by which every rule names a cell. t + 3 is one row nearer in the same
// lane, t - 3 one row farther.
//
// Drawing: cell k = t - 1 sits at the layout position of the marker picture "<t>.png1" plus a
// fixed correction, with candies drawn at their row's scale. The asset tool places the markers
// with these same rules, so that a marker plus its correction is exactly the lane centre.
namespace board_cell {

constexpr int kLanes = 3;
constexpr int kRows = 9;
constexpr int kCells = kLanes * kRows;

constexpr int tagOf(int row, int lane) {
    return kLanes * row + lane + 1;
}
constexpr int rowOf(int tag) {
    return (tag - 1) / kLanes;
}
constexpr int laneOf(int tag) {
    return (tag - 1) % kLanes;
}
constexpr bool isCell(int tag) {
    return tag >= 1 && tag <= kCells;
}

struct Offset {
    int dx;  // design points, x to the right
    int dy;  // design points, y up
};

// The correction added to the marker of cell k = tag - 1: sideways by (29 - k) / 3 points
// towards the middle lane on the side lanes, and down by 4, 8 or 12 points on the nearer rows.
constexpr Offset correction(int tag) {
    const int k = tag - 1;
    const int lane = laneOf(tag);
    const int side = lane == 0 ? 1 : (lane == 2 ? -1 : 0);
    const int dy = k >= 21 ? -12 : (k >= 18 ? -8 : (k >= 12 ? -4 : 0));
    return Offset{side * ((29 - k) / 3), dy};
}

// The scale of a candy picture in row `row` (0 far .. 8 near).
constexpr float rowScale(int row) {
    return static_cast<float>(row) * 0.07f + 0.45f;
}

}  // namespace board_cell

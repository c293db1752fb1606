#pragma once

// Where the round draws its 27 cells (k = 0..26: lane k % 3, row k / 3, row 0 far): the layout
// position of the marker picture "<k + 1>.png1" plus a fixed correction, with candies drawn at
// their row's scale. The asset tool places the markers with these same rules, so that a marker
// plus its correction is exactly the lane centre; keep this header free of dependencies.

namespace cell_layout {

constexpr int kCells = 27;
constexpr int kLanes = 3;

struct Offset {
    int dx;  // design points, x to the right
    int dy;  // design points, y up
};

// The correction added to marker k's layout position: sideways by (29 - k) / 3 points towards
// the middle lane on the side lanes, and down by 4, 8 or 12 points on the nearer rows.
constexpr Offset correction(int k) {
    const int lane = k % kLanes;
    const int side = lane == 0 ? 1 : (lane == 2 ? -1 : 0);
    const int dy = k >= 21 ? -12 : (k >= 18 ? -8 : (k >= 12 ? -4 : 0));
    return Offset{side * ((29 - k) / 3), dy};
}

// The scale of a candy picture in row `row` (0 far .. 8 near).
constexpr float rowScale(int row) {
    return static_cast<float>(row) * 0.07f + 0.45f;
}

}  // namespace cell_layout

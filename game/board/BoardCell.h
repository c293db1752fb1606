#pragma once

// Addressing of the 27 cells: lanes 0..2 left to right, rows 0 (far end) .. 8 (near end), and
// the tag t = 3 * row + lane + 1 by which every rule names a cell. t + 3 is one row nearer in
// the same lane, t - 3 one row farther.
namespace board_cell {

constexpr int kLanes = 3;
constexpr int kRows = 9;
constexpr int kCells = kLanes * kRows;

constexpr int tagOf(int row, int lane) {
    return 3 * row + lane + 1;
}
constexpr int rowOf(int tag) {
    return (tag - 1) / 3;
}
constexpr int laneOf(int tag) {
    return (tag - 1) % 3;
}
constexpr bool isCell(int tag) {
    return tag >= 1 && tag <= kCells;
}

}  // namespace board_cell

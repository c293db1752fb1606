#pragma once

#include <array>

#include "game/board/BoardCell.h"

// A point in design space (origin bottom-left, y up), where the screen's touches arrive.
struct DesignPoint {
    float x = 0.f;
    float y = 0.f;
};

struct DesignSize {
    float width = 0.f;
    float height = 0.f;
};

// The invisible hit targets of the 27 cells that taps are tested against. The round screen
// builds them from its road layout (the cell positions, and the content size of each lane's
// target picture, the clock-stop picture drawn for that lane) and hands them over as plain
// numbers, so the touch rules need no scene graph.
class TouchTargets {
public:
    // `cellPos[t - 1]` is the screen position of cell t; `targetSize[lane]` the unscaled size of
    // the lane's target picture; `centreX` the screen centre, which sends taps off the middle
    // lane to the side lane on their side.
    TouchTargets(const std::array<DesignPoint, board_cell::kCells>& cellPos,
                 const std::array<DesignSize, board_cell::kLanes>& targetSize, float centreX);

    // The screen position of cell `tag` (1..27).
    DesignPoint cellPos(int tag) const { return cellPos_[tag - 1]; }
    float centreX() const { return centreX_; }
    // The unscaled size of lane `lane`'s target (0..2).
    DesignSize targetSize(int lane) const { return targetSize_[lane]; }
    // Whether the target of cell `tag` contains `point`: a rectangle centred on the cell, the
    // lane's picture size times the row's scale, edges included.
    bool contains(int tag, DesignPoint point) const;

private:
    std::array<DesignPoint, board_cell::kCells> cellPos_;
    std::array<DesignSize, board_cell::kLanes> targetSize_;
    float centreX_;
};

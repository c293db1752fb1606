/*
 * Decides whether a tap lands on a given cell, by building the cell's rectangle from its position,
 * its lane's picture size and its row's scale.
 */
#include "game/board/TouchTargets.h"

TouchTargets::TouchTargets(const std::array<DesignPoint, board_cell::kCells>& cellPos,
                           const std::array<DesignSize, board_cell::kLanes>& targetSize,
                           float centreX)
    : cellPos_(cellPos), targetSize_(targetSize), centreX_(centreX) {}

bool TouchTargets::contains(int tag, DesignPoint point) const {
    // Guards the lookups below: cellPos indexes with tag - 1 unchecked, so tag 0 would read before
    // the array.
    if (!board_cell::isCell(tag)) {
        return false;
    }
    const DesignPoint centre = cellPos(tag);
    const DesignSize size = targetSize_[board_cell::laneOf(tag)];
    const float scale = board_cell::rowScale(board_cell::rowOf(tag));
    const float halfWidth = size.width * scale / 2.f;
    const float halfHeight = size.height * scale / 2.f;
    return point.x >= centre.x - halfWidth && point.x <= centre.x + halfWidth &&
           point.y >= centre.y - halfHeight && point.y <= centre.y + halfHeight;
}

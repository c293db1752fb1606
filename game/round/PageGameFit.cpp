// The round screen on a screen shorter than its layout (phones wider than 19.5:9).
#include <algorithm>
#include <cmath>

#include "game/app/ScreenFit.h"
#include "game/board/BoardCell.h"
#include "game/round/PageGame.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_screen.h"

// The round is laid out as one rigid block around the road. Where the visible area cannot
// hold its controls and cells, the whole screen shrinks about its centre just enough to
// bring them on screen (the sky behind grows back to cover the screen); elsewhere, 16:9 and
// 19.5:9 included, the factor is 1 and nothing moves.
void PageGame::fitToScreen() {
    const engine::Rect visible = qv_vsRect();
    const float centreY = qv_vsCenter().y;
    float top = centreY, bottom = centreY;
    auto take = [&](float low, float high) {
        bottom = std::min(bottom, low);
        top = std::max(top, high);
    };
    for (QvMenu* button : {pauseButton_, advanceButton}) {
        if (button) {
            const float half = button->getContentSize().height / 2.f;
            take(button->getPositionY() - half, button->getPositionY() + half);
        }
    }
    const TouchTargets& targets = touch_->targets();
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        const float half = targets.targetSize(board_cell::laneOf(tag)).height *
                           board_cell::rowScale(board_cell::rowOf(tag)) / 2.f;
        take(targets.cellPos(tag).y - half, targets.cellPos(tag).y + half);
    }
    float scale = 1.f;
    if (top > visible.getMaxY() && top > centreY) {
        scale = std::min(scale, (visible.getMaxY() - centreY) / (top - centreY));
    }
    if (bottom < visible.getMinY() && bottom < centreY) {
        scale = std::min(scale, (centreY - visible.getMinY()) / (centreY - bottom));
    }
    if (scale >= 1.f || scale <= 0.f) {
        return;
    }
    setScale(scale);
    setPosition(ScreenFit::offset(scale));
    if (background) {
        background->setScale(background->getScale() / scale);
    }
}

/*
 * Derives one shrink factor from the current screen heights, on which the offset, the short-screen
 * test and the group fitting all rest; nudging a node inside uses only its own box and the visible
 * rectangle.
 */
#include "game/app/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "qvos/ui/qv_screen.h"

namespace ScreenFit {

float scale() {
    const float design = qv_dsHeight();
    // Guards the division: without a positive design height nothing is shrunk.
    if (design <= 0.f) {
        return 1.f;
    }
    return std::min(1.f, qv_vsHeight() / design);
}

engine::Vec2 offset(float scale) {
    const engine::Vec2 centre = qv_vsCenter();
    // With centre x 360 and scale 0.75 this gives 90, and 90 + 360 * 0.75 = 360, so the centre
    // stays put.
    return engine::Vec2{centre.x * (1.f - scale), centre.y * (1.f - scale)};
}

bool isShort() {
    return scale() < 1.f;
}

void fit(engine::Node* group) {
    if (group) {
        group->setScale(scale());
        group->setPosition(offset(scale()));
    }
}

void keepInside(engine::Node* node) {
    if (!node) {
        return;
    }
    const engine::Size size = node->getContentSize();
    const float w = size.width * std::fabs(node->getScaleX());
    const float h = size.height * std::fabs(node->getScaleY());
    const engine::Vec2 at = node->getPosition();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Rect visible = qv_vsRect();
    const float left = at.x - w * anchor.x, bottom = at.y - h * anchor.y;
    // At most one term is nonzero when the box fits: for visible x 0..100 and width 40, left -15
    // gives +15, left 80 gives -20.
    const float dx = std::max(0.f, visible.getMinX() - left) -
                     std::max(0.f, left + w - visible.getMaxX());
    const float dy = std::max(0.f, visible.getMinY() - bottom) -
                     std::max(0.f, bottom + h - visible.getMaxY());
    node->setPosition(at.x + dx, at.y + dy);
}

}  // namespace ScreenFit

/*
 * Turns a design point into a touch pair on the view, and finds a node's centre so that it can be
 * passed on as such a point.
 */
#include "Taps.h"

#include <cstdint>

#include "engine/director/GLView.h"
#include "engine/scene/Node.h"

using engine::Vec2;

void tapAt(engine::GLView* view, const Vec2& design) {
    const Vec2 pixels = view->convertDesignToPixels(design);
    const intptr_t id = 0;
    const float x = pixels.x;
    // Touch y counts down from the top edge: in a frame 800 high, 300 becomes 500.
    const float y = view->getFrameSize().height - pixels.y;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

Vec2 worldCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Vec2{size.width / 2.f, size.height / 2.f});
}

/*
 * Clips a layer by bracketing its drawing with two queued commands. The rectangle is stored in
 * local coordinates and mapped through the accumulated transform on each visit of a visible layer,
 * so the clip follows when the layer moves. Push and pop must stay paired, because the scissor
 * stack is shared with other clipped views.
 */
#include "qvos/ui/QvLayerRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "qvos/ui/QvScissorBox.h"
#include "qvos/ui/qv_screen.h"

QvLayerRect* QvLayerRect::create() {
    auto* layer = new QvLayerRect();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

QvLayerRect* QvLayerRect::create(float x, float y, float width, float height) {
    QvLayerRect* layer = create();
    if (layer) {
        layer->setVisibleRect(x, y, width, height);
    }
    return layer;
}

bool QvLayerRect::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Vec2 corner = qv_vsAt(0.3f, 0.3f);
    // The rectangle spans 30 % to 70 % of each axis; the create() with arguments overwrites it
    // after init.
    setVisibleRect(corner.x, corner.y, qv_vsWidth(0.4f), qv_vsHeight(0.4f));
    return true;
}

void QvLayerRect::setVisibleRect(float x, float y, float width, float height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}

void QvLayerRect::visit(engine::Renderer& renderer,
                        const engine::AffineTransform& parentTransform) {
    if (!isVisible()) {
        // Leaving before the push means a hidden layer queues neither command.
        return;
    }
    const engine::AffineTransform transform = parentTransform.after(getNodeToParentTransform());
    const engine::Vec2 lowerLeft = transform.apply(engine::Vec2{x_, y_});
    const engine::Vec2 upperRight = transform.apply(engine::Vec2{x_ + width_, y_ + height_});
    // A mirrored layer maps the corners the other way round; the box between them is the same.
    const float left = std::min(lowerLeft.x, upperRight.x);
    // For example, corners mapped to y = 90 and y = 60 give bottom 60 and height 30.
    const float bottom = std::min(lowerLeft.y, upperRight.y);
    const float width = std::fabs(upperRight.x - lowerLeft.x);
    const float height = std::fabs(upperRight.y - lowerLeft.y);
    // The box is captured by value, since the command runs after these locals are gone.
    renderer.addCustomCommand(getGlobalZOrder(), [left, bottom, width, height] {
        QvScissorBox::getInstance()->pushBox(left, bottom, width, height);
    });
    engine::Layer::visit(renderer, parentTransform);
    renderer.addCustomCommand(getGlobalZOrder(), [] { QvScissorBox::getInstance()->popBox(); });
}

#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

// A layer that clips itself and its children to a rectangle of its own space. The clip goes
// through QvScissorBox, so a QvLayerRect nested in other clipped views is clipped by them too.
class QvLayerRect : public engine::Layer {
public:
    // Visible rectangle: the middle 40 % of the visible area.
    static QvLayerRect* create();
    static QvLayerRect* create(float x, float y, float width, float height);

    // In the layer's own space.
    void setVisibleRect(float x, float y, float width, float height);
    engine::Rect getVisibleRect() const { return engine::Rect{x_, y_, width_, height_}; }

    // Queues a render command that pushes the visible rectangle (in world space) onto the
    // scissor stack, draws the layer and its children as a layer does, and queues the
    // matching pop.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    QvLayerRect() = default;
    bool init() override;

private:
    float x_ = 0.f;
    float y_ = 0.f;
    float width_ = 0.f;
    float height_ = 0.f;
};

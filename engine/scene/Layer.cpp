/*
 * Builds screen-sized containers and filled rectangles on top of Node. Each create overload hands
 * the new object and its init result to autoreleaseIfInitialised, and the LayerColor overloads
 * funnel into the one taking a size. Init stores the colour in the real and displayed fields
 * inherited from Node, and draw later reads the displayed pair.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    Layer* layer = new Layer();
    return autoreleaseIfInitialised(layer, layer->init());
}

Layer::Layer() {
    // Makes the position mean the unrotated bottom-left corner, while scaling and rotation still
    // turn about the middle anchor.
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return autoreleaseIfInitialised(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize(Size{width, height});
    // Direct assignment is enough here: a new layer has no parent to tint it and no children to
    // update.
    realColor_ = displayedColor_ = Color3B{color.r, color.g, color.b};
    realOpacity_ = displayedOpacity_ = color.a;
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    Color4B color{displayedColor_, displayedOpacity_};
    Quad quad;
    quad.bl = {Vec2{0.f, 0.f}, color, 0.f, 0.f};
    quad.br = {Vec2{contentSize_.width, 0.f}, color, 1.f, 0.f};
    quad.tl = {Vec2{0.f, contentSize_.height}, color, 0.f, 1.f};
    quad.tr = {Vec2{contentSize_.width, contentSize_.height}, color, 1.f, 1.f};
    DrawState state;
    state.blend = blend_;
    renderer.addQuad(globalZOrder_, state, quad, transform);
}

}  // namespace engine

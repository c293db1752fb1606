#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen container: the size of the design resolution, positioned by its bottom-left
// corner.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
    bool init() override;
};

// A layer filled with one colour (and its opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);

    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine

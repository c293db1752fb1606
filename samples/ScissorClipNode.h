#pragma once

#include "engine/scene/Node.h"

namespace sample {

// A node whose children are drawn only inside its own content rectangle: around its subtree it
// queues two custom render commands that switch the view's scissor on (the rectangle in world
// design points, as an axis-aligned box when the node is turned) and off again. Clips do not
// nest: an inner clip ends the outer one.
class ScissorClipNode : public engine::Node {
public:
    static ScissorClipNode* create(const engine::Size& size);

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    ScissorClipNode() = default;
};

}  // namespace sample

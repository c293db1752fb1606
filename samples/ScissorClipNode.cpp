/*
 * Limits the drawing of a subtree to a rectangle by queueing a command before it and another after
 * it. The rectangle is worked out during the visit, while the view's state changes only when the
 * queue is executed.
 */
#include "samples/ScissorClipNode.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"

namespace sample {

ScissorClipNode* ScissorClipNode::create(const engine::Size& size) {
    auto* node = new ScissorClipNode();
    // A node that fails init() has not been autoreleased yet, so it is deleted directly.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setContentSize(size);
    node->autorelease();
    return node;
}

void ScissorClipNode::visit(engine::Renderer& renderer,
                            const engine::AffineTransform& parentTransform) {
    // Returning before the first command means a hidden node queues neither half of the pair.
    if (!isVisible()) {
        return;
    }
    using engine::Director;
    const engine::AffineTransform toWorld = parentTransform.after(getNodeToParentTransform());
    const engine::Size& size = getContentSize();
    const engine::Rect clip = toWorld.apply(engine::Rect{0.f, 0.f, size.width, size.height});
    // The commands run while the renderer executes the frame, after the whole visit, so they
    // look the view up then rather than holding it.
    renderer.addCustomCommand(getGlobalZOrder(), [clip] {
        if (engine::GLView* view = Director::getInstance().getOpenGLView()) {
            view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width,
                                     clip.size.height);
        }
    });
    // The base class gets parentTransform, not toWorld, because it applies this node's own
    // transform itself; passing toWorld would apply it twice.
    Node::visit(renderer, parentTransform);
    renderer.addCustomCommand(getGlobalZOrder(), [] {
        if (engine::GLView* view = Director::getInstance().getOpenGLView()) {
            view->disableScissor();
        }
    });
}

}  // namespace sample

#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {
namespace rendertest {

// A rectangle in node space (origin bottom-left) with texture coordinates that show a picture
// upright: its first texel row (v = 0) at the top.
inline Quad rectQuad(float x, float y, float w, float h, Color4B color = Color4B::WHITE) {
    Quad q;
    q.bl = {Vec2{x, y}, color, 0.f, 1.f};
    q.br = {Vec2{x + w, y}, color, 1.f, 1.f};
    q.tl = {Vec2{x, y + h}, color, 0.f, 0.f};
    q.tr = {Vec2{x + w, y + h}, color, 1.f, 0.f};
    return q;
}

// A node that submits fixed quads with a fixed draw state, the way a sprite would. Like a
// sprite it holds what its handles name (texture, program state): a handle alone keeps
// nothing alive.
class QuadNode : public Node {
public:
    ~QuadNode() override {
        for (Ref* ref : kept_) {
            ref->release();
        }
    }
    void keep(Ref* ref) {
        ref->retain();
        kept_.push_back(ref);
    }
    static QuadNode* create(const DrawState& state, std::vector<Quad> quads) {
        QuadNode* node = new QuadNode();
        node->state_ = state;
        node->quads_ = std::move(quads);
        node->init();
        node->autorelease();
        return node;
    }
    void setDrawState(const DrawState& state) { state_ = state; }
    void draw(Renderer& renderer, const AffineTransform& transform) override {
        for (const Quad& quad : quads_) {
            renderer.addQuad(getGlobalZOrder(), state_, quad, transform);
        }
    }

private:
    DrawState state_;
    std::vector<Quad> quads_;
    std::vector<Ref*> kept_;
};

// Runs a function at its place in the frame, before its children (and another after them).
class CommandNode : public Node {
public:
    static CommandNode* create(std::function<void()> before, std::function<void()> after) {
        CommandNode* node = new CommandNode();
        node->before_ = std::move(before);
        node->after_ = std::move(after);
        node->init();
        node->autorelease();
        return node;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        if (before_) {
            renderer.addCustomCommand(getGlobalZOrder(), before_);
        }
        Node::visit(renderer, parentTransform);
        if (after_) {
            renderer.addCustomCommand(getGlobalZOrder(), after_);
        }
    }

private:
    std::function<void()> before_;
    std::function<void()> after_;
};

}  // namespace rendertest
}  // namespace engine

#pragma once

#include "engine/scene/Layer.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/QvTouchable.h"

// The framework's full-screen container, the base of every screen's layer; it carries the
// framework's touch handlers like every other framework node.
class QvLayer : public engine::Layer, public QvTouchable<QvLayer> {
public:
    static QvLayer* create();

    // As QvLabel::assignStackLevel, under the kind name "QvLayer".
    void assignStackLevel(int level);
    // Draws the rect hint, when one is showing, around the usual visit.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

protected:
    QvLayer();
    ~QvLayer() override;

private:
    QvRectHintHolder rectHint_;
};

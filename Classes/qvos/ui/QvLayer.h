#pragma once

#include "engine/scene/Layer.h"
#include "qvos/ui/QvTouchable.h"

// The framework's full-screen container, the base of every screen's layer; it carries the
// framework's touch handlers like every other framework node.
class QvLayer : public engine::Layer, public QvTouchable<QvLayer> {
public:
    static QvLayer* create();

    // As QvLabel::assignStackLevel: nothing is attached in this build.
    void assignStackLevel(int level);

protected:
    QvLayer();
    ~QvLayer() override;
};

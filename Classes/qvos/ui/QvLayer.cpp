/*
 * Builds an autoreleased layer that records its creation site and routes its drawing through the
 * rect hint.
 */
#include "qvos/ui/QvLayer.h"

QvLayer::QvLayer() : QvTouchable<QvLayer>(this) {}

QvLayer::~QvLayer() = default;

QvLayer* QvLayer::create() {
    auto* layer = new QvLayer();
    QvLayer* created = engine::autoreleaseIfInitialised(layer, layer->init());
    if (created) {
        // Reached only when init() succeeded; level 1 skips create() itself and names its caller.
        created->assignStackLevel(1);
    }
    return created;
}

void QvLayer::assignStackLevel(int level) {
    if (level < 0) {
        rectHint_.drop();
        return;
    }
    rectHint_.attach("QvLayer", this, QvStackInfo::captureStackLevel(level + 1));
}

void QvLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) {
    rectHint_.visit(this, renderer, parentTransform,
                    [&] { engine::Layer::visit(renderer, parentTransform); });
}

#include "qvos/ui/QvLayer.h"

QvLayer::QvLayer() : QvTouchable<QvLayer>(this) {}

QvLayer::~QvLayer() = default;

QvLayer* QvLayer::create() {
    auto* layer = new QvLayer();
    QvLayer* created = engine::autoreleaseIfInitialised(layer, layer->init());
    if (created) {
        created->assignStackLevel(1);
    }
    return created;
}

void QvLayer::assignStackLevel(int /*level*/) {}

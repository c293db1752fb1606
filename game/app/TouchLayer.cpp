/*
 * Forwards touches to whichever delegate is set when they arrive, so one may be set or changed
 * after create().
 */
#include "game/app/TouchLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

touchLayer* touchLayer::create() {
    auto* layer = new touchLayer();
    if (!layer->init()) {
        // Not autoreleased yet, so a layer that failed is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool touchLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Without a delegate nobody wants the touch, so it is not kept and passes on.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return delegate_ != nullptr && delegate_->touchBegin(touch);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // Tested again, because the delegate may have been cleared between the start and the end
        // of the touch.
        if (delegate_) {
            delegate_->touchEnd(touch);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// What a screen does with the touches that reach the full-screen touch catcher.
class touchDelegate {
public:
    virtual ~touchDelegate() = default;
    // True keeps (and swallows) the touch, so its end comes back here.
    virtual bool touchBegin(engine::Touch* touch) = 0;
    virtual void touchEnd(engine::Touch* touch) = 0;
};

// A full-screen layer that hands the touches no button above it takes to its delegate:
// one finger at a time, at scene-graph priority, swallowing the touches the delegate keeps.
// Moved and cancelled touches are left alone. Main thread only.
class touchLayer : public engine::Layer {
public:
    // A new autoreleased layer with its listener registered and no delegate yet.
    static touchLayer* create();

    // Not retained: the delegate is the screen that owns this layer's scene, and outlives it.
    touchDelegate* getDelegator() const { return delegate_; }
    void setDelegator(touchDelegate* delegate) { delegate_ = delegate; }

protected:
    touchLayer() = default;
    bool init() override;

private:
    touchDelegate* delegate_ = nullptr;
};

#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The touch handlers every framework node carries, so that any label, sprite or layer can be
// made to react to touches by overriding them. Nothing registers a node for touches by default:
// until a subclass or a listener does, the handlers below are all that would run, and they
// decline the touch and ignore the rest.
//
// T is the node class that mixes this in; it passes itself as the owner on construction.
template <typename T>
class QvTouchable {
public:
    using TouchBeganFunc = std::function<bool(engine::Touch*, engine::Event*)>;

    virtual ~QvTouchable() {
        if (touchListener_) {
            touchListener_->release();
        }
    }
    QvTouchable(const QvTouchable&) = delete;
    QvTouchable& operator=(const QvTouchable&) = delete;

    // Returns whether the node claims the touch; the default declines it.
    virtual bool onTouchBeganDD(engine::Touch* /*touch*/, engine::Event* /*event*/) {
        return false;
    }
    virtual void onTouchMovedDD(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void onTouchCancelledDD(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    virtual void onTouchEndedDD(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

    T* getTouchOwner() const { return touchOwner_; }
    // What a touch listener for this node would call on a touch's start: onTouchBeganDD of
    // this object, dispatched virtually at call time.
    const TouchBeganFunc& getTouchBeganFunc() const { return touchBeganFunc_; }

protected:
    explicit QvTouchable(T* owner)
        : touchOwner_(owner), touchBeganFunc_([this](engine::Touch* touch, engine::Event* event) {
              return onTouchBeganDD(touch, event);
          }) {}

    // Touch state for nodes that register themselves; kept in this order and with these
    // starting values so that every framework node starts out alike.
    int touchPriority_ = 0;
    bool touchEnabled_ = true;
    T* touchOwner_;  // the node itself, not retained
    bool touchSwallows_ = false;
    int touchId_ = 0;
    engine::Vec2 touchBeganPoint_;
    bool touchMoved_ = false;
    engine::Ref* touchListener_ = nullptr;  // retained when set
    TouchBeganFunc touchBeganFunc_;
};

#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

// Hears touches one at a time: a touch that onTouchBegan accepts is claimed, and only the
// claimers of a touch hear its moves and its end. A swallowing listener keeps what it claims
// from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static const char* const LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    // Required; returning true claims the touch.
    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    // The touches this listener has claimed and not yet seen end, in claiming order. Writable
    // so that a touch can be handed from one listener to another; the dispatcher looks a touch
    // up here every time, so changes made from inside a callback take effect at once.
    std::vector<Touch*>& getClaimedTouches() { return claimedTouches_; }
    const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

protected:
    EventListenerTouchOneByOne();

private:
    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_;  // not retained: the view holds a touch while it is down
};

}  // namespace engine

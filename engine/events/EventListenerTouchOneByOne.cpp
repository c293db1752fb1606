/*
 * Creates and clones touch listeners. They share one listener id, so the dispatcher collects them
 * together and uses each one's claimed touches to decide who hears a move or an end.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

const char* const EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return autoreleaseIfInitialised(listener, true);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // Claimed touches belong to the original's gestures and are not copied.
    auto* copy = new EventListenerTouchOneByOne();
    copy->copySettingsFrom(*this);
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // copySettingsFrom carries over only the enabled flag, so swallowing is copied here.
    copy->swallowTouches_ = swallowTouches_;
    return autoreleaseIfInitialised(copy, true);
}

}  // namespace engine

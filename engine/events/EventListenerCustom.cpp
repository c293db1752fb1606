/*
 * Creates and clones custom-event listeners. The event name becomes the base class's listener id,
 * which the dispatcher compares with the name of a dispatched event.
 */
#include "engine/events/EventListenerCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName)
    : EventListener(Type::CUSTOM, eventName) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const Callback& callback) {
    auto* listener = new EventListenerCustom(eventName);
    listener->onEvent = callback;
    return autoreleaseIfInitialised(listener, true);
}

EventListenerCustom* EventListenerCustom::clone() const {
    auto* copy = new EventListenerCustom(getEventName());
    copy->copySettingsFrom(*this);
    // The callback is not among the base settings, so it is copied separately.
    copy->onEvent = onEvent;
    return autoreleaseIfInitialised(copy, true);
}

}  // namespace engine

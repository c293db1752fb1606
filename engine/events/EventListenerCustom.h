/*
 * Listens for custom events of a single name through one callback, with the name stored as the
 * listener id of the base class.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);

    const std::string& getEventName() const { return getListenerId(); }
    Callback onEvent;

    // An empty callback makes both add methods of the dispatcher refuse the listener.
    bool checkAvailable() const override { return static_cast<bool>(onEvent); }
    EventListenerCustom* clone() const override;

protected:
    explicit EventListenerCustom(const std::string& eventName);
};

}  // namespace engine

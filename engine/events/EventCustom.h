#pragma once

#include <string>
#include <utility>

#include "engine/events/Event.h"

namespace engine {

// An application-defined event identified by its name, carrying an optional pointer that the
// sender and the listeners agree on.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName)
        : Event(Type::CUSTOM), eventName_(std::move(eventName)) {}

    const std::string& getEventName() const { return eventName_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string eventName_;
    void* userData_ = nullptr;
};

}  // namespace engine

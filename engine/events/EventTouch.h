#pragma once

#include <utility>
#include <vector>

#include "engine/events/Event.h"

namespace engine {

class Touch;

// A change of one or more touches: they began, moved, ended or were cancelled. The event does
// not own its touches; whoever dispatches it keeps them alive until the dispatch returns.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}

    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

    // At most this many touches are tracked at once.
    static constexpr int MAX_TOUCHES = 15;

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

}  // namespace engine

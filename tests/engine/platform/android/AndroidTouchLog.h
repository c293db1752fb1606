#pragma once
// Test helper: a fixed-priority touch listener that writes down every touch phase it hears as
// "id:phase@x,y" in design points (rounded), so the Android layer's touch tests can compare
// whole sequences.

#include <cmath>
#include <string>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {

class AndroidTouchLog {
public:
    AndroidTouchLog() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            add(t, "began");
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) { add(t, "moved"); };
        listener->onTouchEnded = [this](Touch* t, Event*) { add(t, "ended"); };
        listener->onTouchCancelled = [this](Touch* t, Event*) { add(t, "cancelled"); };
        Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                        -1);
    }
    std::string take() {
        std::string out;
        out.swap(log_);
        return out;
    }

private:
    void add(Touch* t, const char* phase) {
        const Vec2 p = t->getLocation();
        log_ += (log_.empty() ? "" : " ") + std::to_string(t->getId()) + ":" + phase + "@" +
                std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
    }
    std::string log_;
};

}  // namespace engine

#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen: its id and the point where it went down, the point before the last
// update and the current point, all in design points (origin bottom-left, y up).
class Touch : public Ref {
public:
    Touch() = default;

    // The first call sets the start, previous and current points to (x, y); every later call
    // moves the current point to the previous one and makes (x, y) current. The start point
    // never changes after the first call.
    void setTouchInfo(int id, float x, float y);

    int getId() const { return id_; }
    Vec2 getLocation() const { return point_; }
    Vec2 getPreviousLocation() const { return prevPoint_; }
    Vec2 getStartLocation() const { return startPoint_; }
    // Current minus previous point.
    Vec2 getDelta() const { return point_ - prevPoint_; }

private:
    int id_ = 0;
    bool startPointCaptured_ = false;
    Vec2 startPoint_;
    Vec2 prevPoint_;
    Vec2 point_;
};

}  // namespace engine

/*
 * Moves the current point to the previous one on each update, seeding both from the first.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    prevPoint_ = point_;
    point_ = Vec2{x, y};
    if (!startPointCaptured_) {
        startPoint_ = point_;
        prevPoint_ = point_;
        startPointCaptured_ = true;
    }
}

}  // namespace engine

/*
 * Copies the pointer ids into the id type the GL view takes, then picks its begin, end, move or
 * cancel call by the action. The count and index are checked first, because begin and end read the
 * arrays at that index.
 */
#include "engine/platform/android/MotionEventTouches.h"

#include <algorithm>
#include <cstdint>

#include "engine/director/GLView.h"

namespace engine {

void MotionEventTouches::dispatch(GLView& view, int actionMasked, int actionIndex, int pointerCount,
                                  const int ids[], const float xs[], const float ys[]) {
    const int count = std::min(pointerCount, kMaxPointers);
    if (count <= 0) {
        return;
    }
    intptr_t touchIds[kMaxPointers];
    for (int i = 0; i < count; ++i) {
        touchIds[i] = static_cast<intptr_t>(ids[i]);
    }
    const bool single = actionMasked == kActionDown || actionMasked == kActionUp ||
                        actionMasked == kActionPointerDown || actionMasked == kActionPointerUp;
    // ACTION_DOWN and ACTION_UP always concern pointer 0 by definition.
    const int index = (actionMasked == kActionDown || actionMasked == kActionUp) ? 0 : actionIndex;
    // With 3 pointers, index 3 is dropped. The test uses the capped count, since touchIds is
    // filled only that far; moves and cancels do not use the index.
    if (single && (index < 0 || index >= count)) {
        return;
    }
    switch (actionMasked) {
        case kActionDown:
        case kActionPointerDown:
            // The address of one element serves as an array of length one.
            view.handleTouchesBegin(1, &touchIds[index], &xs[index], &ys[index]);
            break;
        case kActionUp:
        case kActionPointerUp:
            view.handleTouchesEnd(1, &touchIds[index], &xs[index], &ys[index]);
            break;
        case kActionMove:
            view.handleTouchesMove(count, touchIds, xs, ys);
            break;
        case kActionCancel:
            view.handleTouchesCancel(count, touchIds, xs, ys);
            break;
        default:
            break;
    }
}

}  // namespace engine

#pragma once

#include "engine/events/EventTouch.h"

namespace engine {

class GLView;

// Turns one Android MotionEvent, as the view hands it over (masked action, action index, and
// every pointer's id and position in surface pixels, origin top-left), into the GL view's
// touch calls. Plain C++ with MotionEvent's published action codes, so it is tested off the
// device. Called on the GL thread only.
class MotionEventTouches {
public:
    // android.view.MotionEvent action codes.
    static constexpr int kActionDown = 0;
    static constexpr int kActionUp = 1;
    static constexpr int kActionMove = 2;
    static constexpr int kActionCancel = 3;
    static constexpr int kActionPointerDown = 5;
    static constexpr int kActionPointerUp = 6;
    // Pointers past this many in one event are left out: the GL view tracks no more.
    static constexpr int kMaxPointers = EventTouch::MAX_TOUCHES;

    // A down or up concerns the one pointer at actionIndex; a move carries every pointer; a
    // cancel ends every pointer without a tap. Other actions (hover, scroll), an action index
    // outside the pointers and an event without pointers do nothing.
    static void dispatch(GLView& view, int actionMasked, int actionIndex, int pointerCount,
                         const int ids[], const float xs[], const float ys[]);
};

}  // namespace engine

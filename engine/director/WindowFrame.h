#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// What a desktop host's window offers beyond its drawing surface: a title, a size and a place
// on the desktop. A host that has such a window gives the GL view one (GLView::setWindowFrame);
// a phone's full-screen surface and a headless host have none, and then the framework's
// window-frame operations change nothing.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    // UTF-8 text.
    virtual void setTitle(const std::string& title) = 0;
    // Asks for a drawable area of this many frame pixels. The change arrives later, the way a
    // user's resize does: the host reports the new size through GLView::setFrameSize.
    virtual void setFrameSize(const Size& pixels) = 0;
    // Moves the window to the middle of the desktop it is on.
    virtual void centreOnDesktop() = 0;

protected:
    WindowFrame() = default;
    WindowFrame(const WindowFrame&) = default;
    WindowFrame& operator=(const WindowFrame&) = default;
};

}  // namespace engine

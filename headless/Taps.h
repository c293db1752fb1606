#pragma once
// Taps as a finger makes them, sent the way a window system sends them: every mode of the
// headless host touches the game only through these, on the GL view.

#include "engine/base/Geometry.h"

namespace engine {
class GLView;
class Node;
}  // namespace engine

// Finger down and up in one frame on a design point, in frame pixels with y down.
void tapAt(engine::GLView* view, const engine::Vec2& design);
// The design point at the centre of `node` (whatever its anchor, scale or parents).
engine::Vec2 worldCentre(engine::Node* node);

#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// How the screens fit what they lay out at fixed design heights (the panels, the level grid,
// the round) into a visible area shorter than the design, as on phones wider than 16:9: such
// a group is shrunk about the screen's centre by the visible height over the design height,
// which is exactly how the packed pictures' layout maps heights there, so the group keeps its
// place among them (below the currency bar, above the bottom edge). On 16:9 and on narrower
// or taller screens the factor is 1 and nothing changes.
namespace ScreenFit {

// min(1, visible height / design height).
float scale();
// Where a full-screen layer (which scales about its bottom-left corner) stands so that at
// `scale` it shrinks about the centre of the visible area: (0, 0) at scale 1.
engine::Vec2 offset(float scale);
// Whether the visible area is shorter than the design (scale() below 1).
bool isShort();
// Gives `group` (a full-screen layer) the fitting scale about the visible centre.
void fit(engine::Node* group);
// Moves `node` (in a parent that is not moved or scaled) by as little as needed for its box
// to lie wholly inside the visible area; a node that is already inside stays where it is.
void keepInside(engine::Node* node);

}  // namespace ScreenFit

#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}

// Checks one screen as it stands in the scene graph, the way a player meets it on one frame
// shape: every touchable (an enabled button of the screen on top, and the round's lane hit
// rectangles) lies wholly inside the usable area and no two touchables overlap; no text label
// of the screen on top is hidden under an opaque picture drawn after it; and the currency
// bar's counters are neither covered by a later picture nor overlapped by another touchable.
//
// Pictures count as opaque where their texels are: the packed sheets are read back from their
// files, so a picture's transparent margins and holes cover nothing.
class ScreenLayoutCheck {
public:
    // `usable` is the part of the design area that is on screen and outside any cut-out inset,
    // in design points.
    explicit ScreenLayoutCheck(const engine::Rect& usable) : usable_(usable) {}

    // The faults found on `scene` (empty when it passes), one line each.
    std::vector<std::string> run(engine::Scene* scene);

private:
    engine::Rect usable_;
};

#pragma once

// The parts of the round screen's artwork, registered together by registerRoundPictures.
// Each part draws from the road model (art/RoadModel.h).

#include <cairo.h>

#include <functional>

#include "Draw.h"
#include "PictureRegistry.h"
#include "art/RoadModel.h"

namespace pack::round {

// Adds a colour stop to a Cairo gradient.
void addStop(cairo_pattern_t* pattern, double at, draw::Rgba color);

// Deterministic pseudo-random numbers in [0, 1) for scattered details (glitter, confetti):
// the same seed always scatters them the same way.
class Scatter {
public:
    explicit Scatter(unsigned seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }

private:
    unsigned state_;
};

// The round reads the cells and the control strip relative to the road node with the level
// group's picture as reference name: a picture at canvas point Q shows at
// road node + (Q − group picture centre). `shift` = group picture centre − road centre, both
// the centres of visible pixels as the sheets record them; a picture meant to show at canvas
// point Q relative to the road is drawn at Q + shift.
struct BoardFrame {
    road::Point roadCentre;
    road::Point groupCentre;
    road::Point shift;
};

// Centre of the visible (alpha > 0) pixels of a picture drawn on the 1280 x 720 canvas, the
// position the sheet will record for its png1 name (y down).
road::Point visibleCentre(const std::function<void(cairo_t*)>& draw);

// The road "p8-08.png1", its goal look "p8-08-04.png1" and the lane highlights.
void drawRoad(cairo_t* cr, bool golden);
void registerRoadPictures(PictureRegistry& registry, const BoardFrame& frame);
// Skies, bobbing and flowing decorations, kerb posts, banners: the rest of "p8-".
void registerSceneryPictures(PictureRegistry& registry);
// The control strip and the far-end animation: "p7-".
void registerControlStripPictures(PictureRegistry& registry, const BoardFrame& frame);
// The ten level groups: "p9-%02d.png1", their movers, and the goal look "p8-15.png1".
void drawGroupEmblem(cairo_t* cr, int group, road::Point centre);
void registerLevelGroupPictures(PictureRegistry& registry, road::Point centre);

}  // namespace pack::round

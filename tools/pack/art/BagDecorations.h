#pragma once

#include <cairo.h>

#include "Draw.h"

namespace pack::art {

// The little scenery pieces that stand around the level bags, one set per level group. Each
// stands on its base: the game swings or squashes it around the middle of its bottom edge, so
// every piece is drawn upright with its foot at (x, baseY) and grows upwards to about `height`.
enum class Decoration {
    Flower,
    Mushroom,
    PalmTree,
    Parasol,
    Crab,
    PineTree,
    SnowyPine,
    Cactus,
    Snowman,
    CandyCane,
    Flag,
    Cupcake,
    Lollipop,
    Jellyfish,
    Seaweed,
    Pufferfish,
    Pumpkin,
    Balloon,
    Lantern,
    Alien,
    Rocket,
    StarWand
};

void drawDecoration(cairo_t* cr, Decoration kind, double x, double baseY, double height,
                    draw::Rgba colour);

}  // namespace pack::art

#pragma once

#include <cairo.h>

#include "Draw.h"

namespace pack::art {

// Pictograms of the menu screens (main menu, currency bar, level selection, daily reward, level
// entry) in the look of the panel screens' ones: white symbols with a soft dark outline on
// glossy faces, lit from the top left. Round and captioned buttons and the share, more-apps
// and back pictograms come from PanelParts.h.

// Pictograms centred at (cx, cy), fitting a circle of radius r, white with an outline of `ink`.
void soundIcon(cairo_t* cr, double cx, double cy, double r, draw::Rgba ink);
void helpIcon(cairo_t* cr, double cx, double cy, double r, draw::Rgba ink);
void closeIcon(cairo_t* cr, double cx, double cy, double r, draw::Rgba ink);

// The "switched off" mark: a red ring with a slash, radius r.
void offMark(cairo_t* cr, double cx, double cy, double r);
// A green check mark with a white rim, fitting a circle of radius r.
void checkMark(cairo_t* cr, double cx, double cy, double r);
// A golden padlock w wide and h high whose shackle top is at (cx, top).
void padlock(cairo_t* cr, double cx, double top, double w, double h);
// A five-pointed star of radius r: gold when `lit`, otherwise an empty dark slot.
void rewardStar(cairo_t* cr, double cx, double cy, double r, bool lit);
// A little pile of `count` diamonds (1..6) centred at (cx, cy), each of radius r.
void diamondPile(cairo_t* cr, double cx, double cy, double r, int count);

}  // namespace pack::art

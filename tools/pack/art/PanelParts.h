#pragma once

#include <cairo.h>

#include <string>

#include "Draw.h"

namespace pack::art {

// Pieces of the panel screens (result, pause, help): captioned buttons, title ribbons, round
// pictogram buttons and the pictograms on them, in the shared palette and light.

// A glossy button centred at (cx, cy) with its caption; `iconSpace` keeps that many pixels at
// the left for a pictogram and centres the caption in the rest.
void captionButton(cairo_t* cr, double cx, double cy, double w, double h, draw::Rgba colour,
                   const std::string& caption, double textSize, double iconSpace = 0);

// A ribbon banner with folded tails and its text, centred at (cx, cy).
void titleRibbon(cairo_t* cr, double cx, double cy, double w, double h, draw::Rgba colour,
                 const std::string& text, double textSize);

// A round glossy button face.
void roundButton(cairo_t* cr, double cx, double cy, double r, draw::Rgba colour);

// Title text that stands on its own: big, outlined, with a soft shadow.
void bigTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size,
              draw::Rgba fill, draw::Rgba outline);

// Pictograms in white with a dark edge, centred at (cx, cy) and fitting a circle of radius r.
void retryIcon(cairo_t* cr, double cx, double cy, double r);
void playIcon(cairo_t* cr, double cx, double cy, double r);
void shareIcon(cairo_t* cr, double cx, double cy, double r);
void moreAppsIcon(cairo_t* cr, double cx, double cy, double r);
void exitIcon(cairo_t* cr, double cx, double cy, double r);
void backIcon(cairo_t* cr, double cx, double cy, double r);

}  // namespace pack::art

namespace pack::art {

// Where the shared panel "p6-02.png1" of level entry, result and pause lies on the canvas
// (left, top, width, height); the result and pause pictures are laid out inside it. On a 20:9
// phone only about 590 canvas rows show and the panel's centre moves with the crop: this
// height and place keep the whole panel on screen below the currency bar there too.
struct PanelBox {
    double x, y, w, h;
    constexpr double centreX() const { return x + w / 2; }
};
constexpr PanelBox kSharedPanel = {320, 140, 640, 520};

}  // namespace pack::art

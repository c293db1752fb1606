#pragma once

#include <cairo.h>

#include <string>

namespace pack::draw {

// Shared drawing helpers of the art modules, so that every screen has the same look: one
// palette, one panel style, one outlined bold font (DejaVu Sans Bold through FreeType).

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB and an alpha in [0, 1].
constexpr Rgba hex(unsigned rgb, double a = 1.0) {
    return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
// Same hue, lighter (amount > 0, towards white) or darker (amount < 0, towards black).
Rgba shade(Rgba c, double amount);

// The palette.
namespace palette {
constexpr Rgba kWhite = hex(0xffffff);
constexpr Rgba kInk = hex(0x3a2314);        // outlines and dark text
constexpr Rgba kPanel = hex(0xfff1d6);      // cream panel body
constexpr Rgba kPanelEdge = hex(0xc4813d);  // panel border
constexpr Rgba kSky = hex(0x7fd3f7);
constexpr Rgba kGrass = hex(0x6cc04a);
constexpr Rgba kRoad = hex(0x9a8f86);
constexpr Rgba kGold = hex(0xffc928);
constexpr Rgba kCoin = hex(0xf7b500);
constexpr Rgba kDiamond = hex(0x4fd8ff);
constexpr Rgba kButtonGreen = hex(0x4cc63b);
constexpr Rgba kButtonOrange = hex(0xff9a1f);
constexpr Rgba kButtonRed = hex(0xf0483e);
constexpr Rgba kButtonBlue = hex(0x3b8ef0);
constexpr Rgba kDisabled = hex(0x9b9b9b);
constexpr Rgba kShadow = hex(0x000000, 0.35);
// The eight candy colours, kinds 14..21 in order.
constexpr Rgba kCandy[8] = {hex(0xf23b3b), hex(0xff9b1a), hex(0xffdf2b), hex(0x4fce3a),
                            hex(0x2fb6f0), hex(0x4b5ff2), hex(0xb04cf0), hex(0xff6fb5)};
}  // namespace palette

void setColor(cairo_t* cr, Rgba c);

// Path of a rectangle with rounded corners (radius clamped to half the shorter side).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Path of a star with `points` tips centred at (cx, cy).
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);

// A raised panel: drop shadow, vertical gradient from `top` to `bottom`, border of `edge`
// (borderWidth 0: none), and a soft gloss over the upper half.
void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba top,
           Rgba bottom, Rgba edge, double borderWidth);
// A glossy button face in one colour (gradient, dark edge, highlight).
void button(cairo_t* cr, double x, double y, double w, double h, Rgba color);
// White highlight over the upper part of a rounded rectangle.
void gloss(cairo_t* cr, double x, double y, double w, double h, double radius,
           double strength = 0.45);
// Radial glow fading from `c` at the centre to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba c);
// A round coin and a cut diamond, the two currencies, centred at (cx, cy) with radius r.
void coin(cairo_t* cr, double cx, double cy, double r);
void diamond(cairo_t* cr, double cx, double cy, double r);

enum class Align { Left, Center, Right };

// Text in DejaVu Sans Bold with an outline, its box centred vertically on y and placed
// horizontally at x by `align`. Text is UTF-8 (glyphs outside DejaVu show as boxes, so keep
// to Latin text). outlineWidth 0: no outline.
void outlineText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgba fill,
                 Rgba outline, double outlineWidth, Align align = Align::Center);
// Width of the text in pixels at that size.
double textWidth(cairo_t* cr, const std::string& text, double size);
// Selects DejaVu Sans Bold at `size` on cr (for callers that build their own text paths).
void selectBoldFont(cairo_t* cr, double size);

}  // namespace pack::draw

namespace pack::draw {

// The bright daytime sky behind the menus and the round: gradient sky lit from the top left,
// soft clouds and two bands of rolling hills along the bottom. Drawn to fill w x h (designed
// for 1280 x 720, scaled to other sizes), so every screen that shows it matches.
void skyBackground(cairo_t* cr, int w, int h);

}  // namespace pack::draw

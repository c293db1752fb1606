#pragma once

#include <cairo.h>

#include "Draw.h"

namespace pack::art {

// The eight candy bodies: each colour has its own outline (circle, square, triangle, star,
// heart, diamond, hexagon, drop) so that the colours can be told apart without seeing colour.
// Shared by the board candies and the celebration jumpers, so both always match.

constexpr int kCandyColours = 8;

// Path of the body of colour `colour` (0..7, kinds 14..21) centred at (cx, cy); r is the radius
// of the circle the shape fits in.
void candyShapePath(cairo_t* cr, int colour, double cx, double cy, double r);

// The glossy body: soft drop shadow, gradient lit from the top left, dark outline of its own
// hue and a highlight.
void glossyCandyBody(cairo_t* cr, int colour, double cx, double cy, double r);

// Path of a polygon whose corners are rounded with `radius` (clamped to fit each edge).
struct Point {
    double x = 0, y = 0;
};
void roundedPolygon(cairo_t* cr, const Point* points, int count, double radius);

}  // namespace pack::art

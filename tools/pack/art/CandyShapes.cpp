/*
 * Builds the outlines of the candy bodies as cairo paths and paints one of them as a glossy,
 * shaded body. One function picks the outline by colour index, and the painter calls it twice, for
 * the shadow and for the body. Polygonal outlines share one corner-rounding routine, while the
 * heart and the drop are drawn from curves. Outline sizes are fractions of r, so a candy keeps its
 * proportions at any size.
 */
#include "art/CandyShapes.h"

#include <algorithm>
#include <cmath>

namespace pack::art {
namespace {

using draw::Rgba;

// Corners of a regular polygon, the first one straight up.
void regularPolygon(cairo_t* cr, double cx, double cy, double r, int corners, double rounding,
                    double turn = 0) {
    // Room for 12 corners, so `corners` must not exceed that; the calls here pass 3 and 6.
    Point p[12];
    for (int i = 0; i < corners; ++i) {
        double a = -M_PI / 2 + turn + i * 2 * M_PI / corners;
        p[i] = Point{cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    roundedPolygon(cr, p, corners, rounding);
}

void heartPath(cairo_t* cr, double cx, double cy, double r) {
    const double top = cy - r * 0.52, bottom = cy + r * 0.92;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, bottom);
    cairo_curve_to(cr, cx - r * 0.28, cy + r * 0.68, cx - r * 1.02, cy + r * 0.22, cx - r * 0.98,
                   cy - r * 0.3);
    cairo_curve_to(cr, cx - r * 0.95, cy - r * 0.86, cx - r * 0.3, cy - r * 1.02, cx, top);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 1.02, cx + r * 0.95, cy - r * 0.86, cx + r * 0.98,
                   cy - r * 0.3);
    cairo_curve_to(cr, cx + r * 1.02, cy + r * 0.22, cx + r * 0.28, cy + r * 0.68, cx, bottom);
    cairo_close_path(cr);
}

// Each side curve reaches the bowl with its last control point straight above the end point, so it
// meets the half circle without a kink.
void dropPath(cairo_t* cr, double cx, double cy, double r) {
    const double bowl = r * 0.66, by = cy + r * 0.3, tip = cy - r * 0.98;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, tip);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.66, cx + bowl, by - r * 0.5, cx + bowl, by);
    cairo_arc(cr, cx, by, bowl, 0, M_PI);
    cairo_curve_to(cr, cx - bowl, by - r * 0.5, cx - r * 0.12, cy - r * 0.66, cx, tip);
    cairo_close_path(cr);
}

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

}  // namespace

// Cuts each corner at distance d along both its edges and bends the path between the cuts.
// Neighbouring points must differ, because the edge lengths are divisors.
void roundedPolygon(cairo_t* cr, const Point* points, int count, double radius) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < count; ++i) {
        const Point& v = points[i];
        // Adding count keeps the index from going negative: for i = 0 it gives count - 1.
        const Point& prev = points[(i + count - 1) % count];
        const Point& next = points[(i + 1) % count];
        double lp = std::hypot(prev.x - v.x, prev.y - v.y);
        double ln = std::hypot(next.x - v.x, next.y - v.y);
        // At most 45% of an edge goes to each end, so two cuts never meet. With radius 14 and
        // edges of 20 and 100, d is min(14, 9, 45) = 9.
        double d = std::min({radius, lp * 0.45, ln * 0.45});
        Point a{v.x + (prev.x - v.x) / lp * d, v.y + (prev.y - v.y) / lp * d};
        Point b{v.x + (next.x - v.x) / ln * d, v.y + (next.y - v.y) / ln * d};
        if (i == 0) {
            cairo_move_to(cr, a.x, a.y);
        } else {
            cairo_line_to(cr, a.x, a.y);
        }
        // A quadratic corner through the vertex, written as a cubic.
        cairo_curve_to(cr, a.x + (v.x - a.x) * 2 / 3, a.y + (v.y - a.y) * 2 / 3,
                       b.x + (v.x - b.x) * 2 / 3, b.y + (v.y - b.y) * 2 / 3, b.x, b.y);
    }
    cairo_close_path(cr);
}

void candyShapePath(cairo_t* cr, int colour, double cx, double cy, double r) {
    switch (colour) {
        case 0:  // circle
            // Without a new sub-path, cairo_arc would draw a line from any current point to the
            // circle's start.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
            cairo_close_path(cr);
            break;
        case 1:  // square
            draw::roundedRect(cr, cx - r * 0.78, cy - r * 0.78, r * 1.56, r * 1.56, r * 0.28);
            break;
        case 2:  // triangle, its centre of mass lowered so it sits in the same circle
            // Before rounding, the tip lies at cy - 0.98 r and the base at cy + 0.73 r.
            regularPolygon(cr, cx, cy + r * 0.16, r * 1.14, 3, r * 0.3);
            break;
        case 3: {  // five-pointed star
            Point p[10];
            for (int i = 0; i < 10; ++i) {
                // Even corners are the points and odd ones the notches, 36 degrees apart.
                double rr = (i % 2 == 0) ? r * 1.0 : r * 0.5;
                double a = -M_PI / 2 + i * M_PI / 5;
                p[i] = Point{cx + rr * std::cos(a), cy + r * 0.06 + rr * std::sin(a)};
            }
            roundedPolygon(cr, p, 10, r * 0.14);
            break;
        }
        case 4:  // heart
            heartPath(cr, cx, cy, r);
            break;
        case 5: {  // diamond (a rhombus, taller than wide)
            Point p[4] = {
                {cx, cy - r * 1.0}, {cx + r * 0.86, cy}, {cx, cy + r * 1.0}, {cx - r * 0.86, cy}};
            roundedPolygon(cr, p, 4, r * 0.2);
            break;
        }
        case 6:  // hexagon with a flat top
            // The turn of 30 degrees puts corners either side of the top instead of one on it.
            regularPolygon(cr, cx, cy, r * 0.92, 6, r * 0.2, M_PI / 6);
            break;
        // Also catches every index outside 0..6.
        default:  // drop
            dropPath(cr, cx, cy, r);
            break;
    }
}

void glossyCandyBody(cairo_t* cr, int colour, double cx, double cy, double r) {
    // Reads the palette directly, so `colour` must be a valid index here even though the outline
    // has a default.
    const Rgba base = draw::palette::kCandy[colour];
    cairo_save(cr);

    // Shadow just below, as if the light came from the top left.
    cairo_save(cr);
    cairo_translate(cr, r * 0.05, r * 0.09);
    candyShapePath(cr, colour, cx, cy, r);
    draw::setColor(cr, Rgba{0, 0, 0, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);

    candyShapePath(cr, colour, cx, cy, r);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.15);
    addStop(body, 0, draw::shade(base, 0.45));
    addStop(body, 0.45, base);
    addStop(body, 1, draw::shade(base, -0.3));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The floor of 3 applies below r = 20; at r = 10 the width is 3, not 1.5.
    cairo_set_line_width(cr, std::max(3.0, r * 0.15));
    draw::setColor(cr, draw::shade(base, -0.78));
    cairo_stroke_preserve(cr);

    // Inner rim light and the highlight, kept inside the outline.
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.28, cy - r * 0.4);
    cairo_rotate(cr, -0.5);
    // Turns the unit circle into a tilted ellipse. The path survives the restore below, so the
    // gradient can use unscaled coordinates.
    cairo_scale(cr, r * 0.42, r * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, cy - r * 0.65, 0, cy - r * 0.15);
    addStop(shine, 0, Rgba{1, 1, 1, 0.85});
    addStop(shine, 1, Rgba{1, 1, 1, 0.1});
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_arc(cr, cx + r * 0.34, cy + r * 0.3, r * 0.09, 0, 2 * M_PI);
    draw::setColor(cr, Rgba{1, 1, 1, 0.5});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace pack::art

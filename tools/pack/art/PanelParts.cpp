/*
 * Draws panel buttons, ribbons, titles and pictograms straight onto the caller's cairo context,
 * scaled from the centre and sizes passed in. Nothing is kept between calls; the context is the
 * only shared state, and later paint covers earlier paint, so the order of steps matters. Most
 * pictograms build a closed path and hand it to one helper that inks and fills it. Exported
 * functions that set cairo state directly restore it afterwards, but save and restore do not cover
 * the current path, so callers should arrive with an empty one.
 */
#include "art/PanelParts.h"

#include <algorithm>
#include <cmath>

namespace pack::art {
namespace {

using draw::Rgba;
namespace palette = draw::palette;

// Pictograms share one look: a dark rim under a white body.
void inkThenWhite(cairo_t* cr, double r) {
    // Expects a finished path, which the final fill uses up. The line settings and white source
    // stay on the context, so callers wrap the call in save and restore.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(3.0, r * 0.16));
    draw::setColor(cr, draw::shade(palette::kInk, 0.1));
    // The stroke straddles the path and the fill hides its inner half, so only half the line width
    // shows: r = 24 gives a width of 3.84 and a rim of about 1.9.
    cairo_stroke_preserve(cr);
    draw::setColor(cr, palette::kWhite);
    cairo_fill(cr);
}

}  // namespace

void captionButton(cairo_t* cr, double cx, double cy, double w, double h, Rgba colour,
                   const std::string& caption, double textSize, double iconSpace) {
    draw::button(cr, cx - w / 2, cy - h / 2, w, h, colour);
    // Half the reserved space shifts the caption: 44 moves it 22 right, while -44 moves it 22 left
    // and leaves room for an icon on the right.
    const double textX = cx + iconSpace / 2;
    draw::outlineText(cr, caption, textX, cy - h * 0.04, textSize, palette::kWhite,
                      draw::shade(colour, -0.6), std::max(2.0, textSize * 0.1));
}

void titleRibbon(cairo_t* cr, double cx, double cy, double w, double h, Rgba colour,
                 const std::string& text, double textSize) {
    const Rgba dark = draw::shade(colour, -0.45), edge = draw::shade(colour, -0.65);
    const double x0 = cx - w / 2, x1 = cx + w / 2, top = cy - h / 2, tail = h * 0.75;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Tails behind the band, a little lower, with a notch.
    for (int side = -1; side <= 1; side += 2) {
        // Each tail starts 0.35h inside the band, which later hides the joint, and ends 0.4h
        // outside it. The ribbon is therefore wider than w: 420 by 84 spans about 487 before
        // outlines.
        const double inner = side < 0 ? x0 + h * 0.35 : x1 - h * 0.35;
        const double outer = inner + side * tail;
        cairo_move_to(cr, inner, top + h * 0.25);
        cairo_line_to(cr, outer, top + h * 0.25);
        cairo_line_to(cr, outer - side * h * 0.3, top + h * 0.75);
        cairo_line_to(cr, outer, top + h * 1.25);
        cairo_line_to(cr, inner, top + h * 1.25);
        cairo_close_path(cr);
        draw::setColor(cr, dark);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        draw::setColor(cr, edge);
        cairo_stroke(cr);
    }
    // The band, slightly arched.
    const double arch = h * 0.18;
    // The curve's middle rises 0.2 of arch above top while its ends hang a full arch below: about
    // 3 and 15 for h = 84. The lower edge is the same curve moved down by h and traced backwards,
    // so the band keeps its height.
    cairo_move_to(cr, x0, top + arch);
    cairo_curve_to(cr, cx - w * 0.25, top - arch * 0.6, cx + w * 0.25, top - arch * 0.6, x1,
                   top + arch);
    cairo_line_to(cr, x1, top + h + arch);
    cairo_curve_to(cr, cx + w * 0.25, top + h - arch * 0.6, cx - w * 0.25, top + h - arch * 0.6, x0,
                   top + h + arch);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + h);
    const Rgba light = draw::shade(colour, 0.3), low = draw::shade(colour, -0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, low.r, low.g, low.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 5);
    draw::setColor(cr, edge);
    cairo_stroke(cr);
    // Stitching along the band.
    cairo_set_line_width(cr, 2);
    const double dashes[2] = {8, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    draw::setColor(cr, Rgba{1, 1, 1, 0.55});
    for (double k : {0.14, 0.86}) {
        const double y = top + h * k;
        cairo_move_to(cr, x0 + 10, y + arch * 0.9);
        cairo_curve_to(cr, cx - w * 0.25, y - arch * 0.5, cx + w * 0.25, y - arch * 0.5, x1 - 10,
                       y + arch * 0.9);
    }
    cairo_stroke(cr);
    // Dashes last until the restore below, so without this reset any stroke made for the text
    // would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    draw::outlineText(cr, text, cx, cy, textSize, palette::kWhite, edge, textSize * 0.1);
    cairo_restore(cr);
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Rgba colour) {
    cairo_save(cr);
    cairo_arc(cr, cx + r * 0.04, cy + r * 0.1, r, 0, 2 * M_PI);
    draw::setColor(cr, palette::kShadow);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    const Rgba top = draw::shade(colour, 0.3), bottom = draw::shade(colour, -0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, std::max(3.0, r * 0.1));
    draw::setColor(cr, draw::shade(colour, -0.55));
    cairo_stroke(cr);
    // Path points are transformed as they are added, so the unit circle stays an ellipse after the
    // inner restore. It reaches from 0.82r to 0.02r above the centre, inside the face.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.42);
    cairo_scale(cr, r * 0.68, r * 0.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

void bigTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgba fill,
              Rgba outline) {
    // Back to front: an offset shadow, white text with the wide outline, then the body again in
    // the fill colour without an outline.
    draw::outlineText(cr, text, cx + size * 0.03, cy + size * 0.07, size, Rgba{0, 0, 0, 0.3},
                      Rgba{0, 0, 0, 0.3}, size * 0.12);
    draw::outlineText(cr, text, cx, cy, size, palette::kWhite, outline, size * 0.14);
    draw::outlineText(cr, text, cx, cy, size, fill, fill, 0);
}

void retryIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const double rr = r * 0.62, band = r * 0.26;
    // With y pointing down, growing angles run clockwise: from -63 to 234 degrees, leaving a 63
    // degree gap for the arrow head.
    const double a0 = -M_PI * 0.35, a1 = M_PI * 1.3;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, rr + band / 2, a0, a1);
    cairo_arc_negative(cr, cx, cy, rr - band / 2, a1, a0);
    cairo_close_path(cr);
    // Arrow head at the start of the arc, pointing clockwise.
    const double hx = cx + rr * std::cos(a0), hy = cy + rr * std::sin(a0);
    const double tx = -std::sin(a0), ty = std::cos(a0);  // clockwise tangent
    const double nx = std::cos(a0), ny = std::sin(a0);
    // The base lies across the ring's start and the tip 1.5 bands away in the gap. Sharing one
    // path lets the fill cover the ink where head and ring meet.
    cairo_move_to(cr, hx + nx * band * 1.3, hy + ny * band * 1.3);
    cairo_line_to(cr, hx - tx * band * 1.5, hy - ty * band * 1.5);
    cairo_line_to(cr, hx - nx * band * 1.3, hy - ny * band * 1.3);
    cairo_close_path(cr);
    inkThenWhite(cr, r);
    cairo_restore(cr);
}

void playIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // The triangle reaches further right than left so that its centroid, about 0.05r left of cx,
    // looks centred.
    cairo_move_to(cr, cx - r * 0.38, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.62, cy);
    cairo_line_to(cr, cx - r * 0.38, cy + r * 0.6);
    cairo_close_path(cr);
    inkThenWhite(cr, r);
    cairo_restore(cr);
}

void shareIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const double nodes[3][2] = {
        {cx + r * 0.42, cy - r * 0.48}, {cx - r * 0.45, cy}, {cx + r * 0.42, cy + r * 0.48}};
    // All ink goes down before any white, so no dark line cuts between bars and nodes. Both keep a
    // rim of 0.08r: (0.3 - 0.14) / 2 for bars, 0.3 - 0.22 for nodes.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, nodes[0][0], nodes[0][1]);
        cairo_line_to(cr, nodes[1][0], nodes[1][1]);
        cairo_line_to(cr, nodes[2][0], nodes[2][1]);
        cairo_set_line_width(cr, pass == 0 ? r * 0.3 : r * 0.14);
        draw::setColor(cr, pass == 0 ? draw::shade(palette::kInk, 0.1) : palette::kWhite);
        cairo_stroke(cr);
        for (const auto& n : nodes) {
            cairo_arc(cr, n[0], n[1], r * (pass == 0 ? 0.3 : 0.22), 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void moreAppsIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const double cell = r * 0.5, gap = r * 0.16;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            draw::roundedRect(cr, cx - cell - gap / 2 + col * (cell + gap),
                              cy - cell - gap / 2 + row * (cell + gap), cell, cell, cell * 0.28);
        }
    }
    // The reduced radius thins the rim to keep the squares apart: at r = 50 the gap is 8 and the
    // ink takes 6.4 of it, whereas the full r would close it.
    inkThenWhite(cr, r * 0.8);
    // A plus in the last cell says "more".
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.12);
    draw::setColor(cr, palette::kButtonBlue);
    const double px = cx + gap / 2 + cell / 2, py = cy + gap / 2 + cell / 2;
    cairo_move_to(cr, px - cell * 0.28, py);
    cairo_line_to(cr, px + cell * 0.28, py);
    cairo_move_to(cr, px, py - cell * 0.28);
    cairo_line_to(cr, px, py + cell * 0.28);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void exitIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // A door frame and an arrow leaving it.
    draw::roundedRect(cr, cx - r * 0.7, cy - r * 0.7, r * 0.75, r * 1.4, r * 0.12);
    inkThenWhite(cr, r);
    draw::roundedRect(cr, cx - r * 0.55, cy - r * 0.55, r * 0.45, r * 1.1, r * 0.06);
    draw::setColor(cr, draw::hex(0x9c5a2b));
    cairo_fill(cr);
    // Painted last, because the arrow starts over the door and crosses the frame's right edge.
    cairo_move_to(cr, cx - r * 0.25, cy - r * 0.13);
    cairo_line_to(cr, cx + r * 0.3, cy - r * 0.13);
    cairo_line_to(cr, cx + r * 0.3, cy - r * 0.42);
    cairo_line_to(cr, cx + r * 0.78, cy);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.42);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.13);
    cairo_line_to(cr, cx - r * 0.25, cy + r * 0.13);
    cairo_close_path(cr);
    inkThenWhite(cr, r * 0.8);
    cairo_restore(cr);
}

void backIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // Head and shaft are one outline, so no ink line appears between them.
    cairo_move_to(cr, cx - r * 0.7, cy);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.62);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.24);
    cairo_line_to(cr, cx + r * 0.68, cy - r * 0.24);
    cairo_line_to(cr, cx + r * 0.68, cy + r * 0.24);
    cairo_line_to(cr, cx - r * 0.05, cy + r * 0.24);
    cairo_line_to(cr, cx - r * 0.05, cy + r * 0.62);
    cairo_close_path(cr);
    inkThenWhite(cr, r);
    cairo_restore(cr);
}

}  // namespace pack::art

/*
 * Draws small symbols as Cairo paths, placed and scaled by the caller's coordinates and size.
 * Outlined shapes are layered, a wide stroke first and a narrower stroke or a fill over it, so the
 * order of the passes makes the rim. The ink helpers use up the path their caller has just built.
 * Functions that set line styles or call these helpers save and restore the Cairo state around the
 * work.
 */
#include "art/MenuPictograms.h"

#include <algorithm>
#include <cmath>

namespace pack::art {

using draw::Rgba;
namespace palette = draw::palette;

namespace {

// Strokes the current path wide in `ink`, then fills it white: the look of every pictogram.
void inkAndFill(cairo_t* cr, Rgba ink, double outline, Rgba fill = palette::kWhite) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A stroke straddles its path and the fill later covers the inner half, so the width is
    // doubled: an outline of 4 needs a stroke of 8.
    cairo_set_line_width(cr, outline * 2);
    draw::setColor(cr, ink);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, fill);
    cairo_fill(cr);
}

// Strokes an open path as a thick white line with an outline of `ink`.
void inkLine(cairo_t* cr, Rgba ink, double width, double outline) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The ink shows by `outline` on each side of the white: width 6 and outline 2 put a stroke of
    // 10 under one of 6.
    cairo_set_line_width(cr, width + outline * 2);
    draw::setColor(cr, ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    draw::setColor(cr, palette::kWhite);
    cairo_stroke(cr);
}

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

}  // namespace

void soundIcon(cairo_t* cr, double cx, double cy, double r, Rgba ink) {
    const double s = 2 * r;
    cairo_save(cr);
    // The layout uses tenths of the diameter: r = 50 gives u = 10 and an outline of 6, and the
    // speaker spans cx - 42 to cx.
    const double u = s / 10, o = s * 0.06;
    const double x0 = cx - 4.2 * u;
    cairo_move_to(cr, x0, cy - 1.4 * u);
    cairo_line_to(cr, x0 + 1.8 * u, cy - 1.4 * u);
    cairo_line_to(cr, x0 + 4.2 * u, cy - 3.8 * u);
    cairo_line_to(cr, x0 + 4.2 * u, cy + 3.8 * u);
    cairo_line_to(cr, x0 + 1.8 * u, cy + 1.4 * u);
    cairo_line_to(cr, x0, cy + 1.4 * u);
    cairo_close_path(cr);
    inkAndFill(cr, ink, o);
    for (int k = 0; k < 2; ++k) {
        double rr = (2.2 + 1.9 * k) * u;
        cairo_new_path(cr);
        cairo_arc(cr, cx + 0.4 * u, cy, rr, -0.85, 0.85);
        inkLine(cr, ink, s * 0.085, o * 0.8);
    }
    cairo_restore(cr);
}

void helpIcon(cairo_t* cr, double cx, double cy, double r, Rgba ink) {
    const double s = 2 * r;
    draw::outlineText(cr, "?", cx, cy, s * 0.95, palette::kWhite, ink, s * 0.06);
}

void closeIcon(cairo_t* cr, double cx, double cy, double r, Rgba ink) {
    const double s = 2 * r;
    cairo_save(cr);
    const double d = s * 0.3;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    // Both arms are stroked as one path; stroked in turn, the ink of the second would cut across
    // the white of the first.
    inkLine(cr, ink, s * 0.17, s * 0.06);
    cairo_restore(cr);
}

void offMark(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const Rgba red = palette::kButtonRed;
    const double w = r * 0.2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // White goes under ring and slash together before any red, so the slash's rim cannot cut the
    // red ring. For r = 50 the red lines are 10 wide and the white 16, a rim of 3 on each side.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass == 0 ? w + r * 0.12 : w);
        draw::setColor(cr, pass == 0 ? palette::kWhite : red);
        // cairo_save does not set the path aside, and cairo_arc would draw a line from a leftover
        // current point.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r - w, 0, 2 * M_PI);
        cairo_stroke(cr);
        // 0.7071 is the cosine of 45 degrees, which puts the slash's ends on the ring's centre
        // line.
        const double d = (r - w) * 0.7071;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void checkMark(cairo_t* cr, double cx, double cy, double r) {
    const double s = 2 * r;
    cairo_save(cr);
    const double u = s / 10;
    // cairo_stroke clears the path, so the tick is rebuilt for each layer.
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 3.6 * u, cy - 0.2 * u);
        cairo_line_to(cr, cx - 1.0 * u, cy + 2.6 * u);
        cairo_line_to(cr, cx + 3.8 * u, cy - 3.0 * u);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgba green = palette::kButtonGreen;
    // Widest first: in units of u, a dark band of 0.3 and a white one of 0.4 stay visible on each
    // side of the green.
    const double widths[3] = {2.8 * u, 2.2 * u, 1.4 * u};
    const Rgba colors[3] = {draw::shade(green, -0.6), palette::kWhite, green};
    for (int i = 0; i < 3; ++i) {
        path();
        cairo_set_line_width(cr, widths[i]);
        draw::setColor(cr, colors[i]);
        cairo_stroke(cr);
    }
    // Highlight along the long stroke.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.6 * u, cy + 1.4 * u);
    cairo_line_to(cr, cx + 3.2 * u, cy - 2.8 * u);
    cairo_set_line_width(cr, 0.4 * u);
    draw::setColor(cr, Rgba{1, 1, 1, 0.6});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void padlock(cairo_t* cr, double cx, double top, double w, double h) {
    cairo_save(cr);
    const Rgba gold = palette::kGold;
    const Rgba edge = draw::shade(palette::kCoin, -0.55);
    const double bodyTop = top + h * 0.42, bodyH = h - h * 0.42;
    // Shackle: a steel arch into the body.
    const double sr = w * 0.3, sw = w * 0.14;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // The legs run 2 past the body's top edge, where the body painted later hides their flat
        // ends.
        cairo_move_to(cr, cx - sr, bodyTop + 2);
        cairo_line_to(cr, cx - sr, top + sw / 2 + sr);
        // With y down, pi to 2 pi passes over the top. The centre sits so that a stroke of width
        // sw would just touch `top`; the dark pass is 3 wider and rises 1.5 above it.
        cairo_arc(cr, cx, top + sw / 2 + sr, sr, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + sr, bodyTop + 2);
        cairo_set_line_width(cr, pass == 0 ? sw + 3 : sw - 1);
        draw::setColor(cr, pass == 0 ? draw::hex(0x4a4f57) : draw::hex(0xc9d1db));
        cairo_stroke(cr);
    }
    // Body.
    draw::roundedRect(cr, cx - w / 2 + 1.5, bodyTop, w - 3, bodyH - 1.5, w * 0.18);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, bodyTop, 0, bodyTop + bodyH);
    addStop(p, 0, draw::shade(gold, 0.35));
    addStop(p, 1, draw::shade(palette::kCoin, -0.2));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, std::max(1.5, w * 0.06));
    draw::setColor(cr, edge);
    cairo_stroke(cr);
    draw::gloss(cr, cx - w / 2 + 3, bodyTop + 2, w - 6, bodyH - 4, w * 0.14, 0.5);
    // Keyhole.
    const double ky = bodyTop + bodyH * 0.45;
    cairo_arc(cr, cx, ky, w * 0.09, 0, 2 * M_PI);
    cairo_move_to(cr, cx - w * 0.05, ky);
    cairo_line_to(cr, cx - w * 0.07, ky + bodyH * 0.3);
    cairo_line_to(cr, cx + w * 0.07, ky + bodyH * 0.3);
    cairo_line_to(cr, cx + w * 0.05, ky);
    cairo_close_path(cr);
    draw::setColor(cr, edge);
    cairo_fill(cr);
    cairo_restore(cr);
}

void rewardStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::star(cr, cx, cy, r, r * 0.5);
    if (lit) {
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        addStop(p, 0, draw::shade(palette::kGold, 0.55));
        addStop(p, 1, draw::shade(palette::kCoin, -0.1));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        draw::setColor(cr, draw::shade(palette::kCoin, -0.55));
    } else {
        draw::setColor(cr, draw::hex(0x3a2314, 0.35));
        cairo_fill_preserve(cr);
        draw::setColor(cr, draw::hex(0xffffff, 0.6));
    }
    // Both branches keep the star's path and leave the edge colour as the source, so this one
    // stroke serves either state.
    cairo_set_line_width(cr, std::max(1.5, r * 0.16));
    cairo_stroke(cr);
    if (lit) {
        draw::star(cr, cx - r * 0.12, cy - r * 0.14, r * 0.42, r * 0.2);
        draw::setColor(cr, Rgba{1, 1, 1, 0.5});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void diamondPile(cairo_t* cr, double cx, double cy, double r, int count) {
    // Back row first, so that the front gems overlap the ones behind.
    static const double kSpots[6][2] = {{0, 0},         {-1.1, 0.35},  {1.1, 0.35},
                                        {-0.55, -0.55}, {0.55, -0.55}, {0, 0.75}};
    // Counts outside the table are pulled in: 0 still draws one gem, 9 draws six.
    count = std::clamp(count, 1, 6);
    // Spots are filled by index but painted in this order: a count of 3 uses spots 0, 1 and 2 and
    // paints 1, 2, then 0 in front.
    static const int kOrder[6] = {3, 4, 1, 2, 0, 5};
    for (int k = 0; k < 6; ++k) {
        int i = kOrder[k];
        if (i >= count)
            continue;
        // A single gem stays exactly on cy, while a pile is raised by a tenth of r: for r = 20 and
        // count 3, spot 1 lands 22 left of and 5 below the centre.
        double dy = count == 1 ? 0 : kSpots[i][1] * r - r * 0.1;
        draw::diamond(cr, cx + kSpots[i][0] * r, cy + dy, r);
    }
}

}  // namespace pack::art

/*
 * Draws one decoration with cairo, picked by kind, standing on a base line at a given height and
 * in a given colour. drawDecoration paints a ground shadow and calls the function for the kind
 * inside a save and restore pair, so line and colour settings stay local. In those functions (x,
 * y) is the point on the ground and y grows downwards, so parts sit at y minus a share of h and
 * are painted back to front. `body` fills and outlines the current path and leaves it empty.
 * Saving does not cover the path, so each part has to start from an empty one.
 */
#include "art/BagDecorations.h"

#include <cmath>

namespace pack::art {
namespace {

using draw::Rgba;
namespace palette = draw::palette;

// Fills the current path with a top-left lit gradient of `c` and strokes a soft dark edge.
void body(cairo_t* cr, Rgba c, double x0, double y0, double x1, double y1, double edge = 3) {
    // The caller gives the gradient's ends and they need not match the shape: outside them cairo
    // continues the end colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    Rgba a = draw::shade(c, 0.35), b = draw::shade(c, -0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    // Keeps the path for the outline; the stroke at the end clears it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can go already.
    cairo_pattern_destroy(p);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the path, so an edge of 3 reaches 1.5 units beyond the shape.
    cairo_set_line_width(cr, edge);
    draw::setColor(cr, draw::shade(c, -0.6));
    cairo_stroke(cr);
}

// Only adds the ellipse to the path; painting is up to the caller. The scale is undone before
// that, so an outline gets an even width, and the path survives cairo_restore.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Otherwise cairo_arc would draw a line from the current point to the start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Needs an empty path on entry, or the leftover shape would be filled with white as well.
void highlight(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    draw::setColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
}

// `gap` runs from the centre to each eye, so the eyes are 2 * gap apart.
void eyes(cairo_t* cr, double cx, double cy, double gap, double r) {
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * gap, cy, r, 0, 2 * M_PI);
        draw::setColor(cr, palette::kInk);
        cairo_fill(cr);
        // The glint's offset does not depend on s: both eyes are lit from the upper left.
        cairo_arc(cr, cx + s * gap - r * 0.3, cy - r * 0.35, r * 0.35, 0, 2 * M_PI);
        draw::setColor(cr, palette::kWhite);
        cairo_fill(cr);
    }
}

// Strokes one line twice: w + 5 wide in the dark shade, then w wide in the colour, which leaves an
// edge of 2.5 units on either side. Round caps reach half the line width beyond both ends.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgba c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, w + 5);
    draw::setColor(cr, draw::shade(c, -0.6));
    // Preserved so that the second, narrower stroke follows the same line.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, w);
    draw::setColor(cr, c);
    cairo_stroke(cr);
}

void flower(cairo_t* cr, double x, double y, double h, Rgba c) {
    const Rgba green = palette::kGrass;
    // The stem ends at 0.62 h, behind the flower head painted later.
    stem(cr, x, y, x, y - h * 0.62, h * 0.07, green);
    // Two leaves on the stem.
    for (int s = -1; s <= 1; s += 2) {
        // Each leaf is a closed curve that returns to its start on the stem; s mirrors it to the
        // left and right.
        cairo_move_to(cr, x, y - h * 0.22);
        cairo_curve_to(cr, x + s * h * 0.12, y - h * 0.4, x + s * h * 0.3, y - h * 0.34,
                       x + s * h * 0.3, y - h * 0.3);
        cairo_curve_to(cr, x + s * h * 0.22, y - h * 0.2, x + s * h * 0.1, y - h * 0.18, x,
                       y - h * 0.22);
        body(cr, green, x, y - h * 0.4, x, y - h * 0.2, 2.5);
    }
    const double cy = y - h * 0.74, pr = h * 0.13;
    for (int i = 0; i < 6; ++i) {
        // Six petals, 60 degrees apart. Their centres lie 1.25 radii from the middle, so
        // neighbours overlap and leave no gaps.
        double a = i * M_PI / 3;
        cairo_new_path(cr);
        cairo_arc(cr, x + std::cos(a) * pr * 1.25, cy + std::sin(a) * pr * 1.25, pr, 0, 2 * M_PI);
        // The gradient spans the whole head and not the single petal, so the flower is lit as one
        // piece.
        body(cr, c, x - pr * 2, cy - pr * 2, x + pr * 2, cy + pr * 2, 2.5);
    }
    cairo_new_path(cr);
    cairo_arc(cr, x, cy, pr * 0.95, 0, 2 * M_PI);
    // Painted after the petals to cover the place where they meet.
    body(cr, palette::kGold, x - pr, cy - pr, x + pr, cy + pr, 2.5);
    eyes(cr, x, cy - pr * 0.1, pr * 0.35, pr * 0.16);
}

void mushroom(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.95;
    // Stalk.
    draw::roundedRect(cr, x - w * 0.18, y - h * 0.5, w * 0.36, h * 0.5, w * 0.12);
    // The stalk reaches 0.5 h, a little above the cap's rim at 0.46 h, so the cap hides its upper
    // end.
    body(cr, draw::hex(0xfff1d6), x - w * 0.2, y - h * 0.5, x + w * 0.2, y);
    eyes(cr, x, y - h * 0.26, w * 0.07, h * 0.04);
    // Cap with spots.
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, y - h * 0.46);
    // The curve does not reach its control points: the dome peaks at 0.25 * 0.46 + 0.75 * 1.08 =
    // 0.925 h.
    cairo_curve_to(cr, x - w / 2, y - h * 1.08, x + w / 2, y - h * 1.08, x + w / 2, y - h * 0.46);
    cairo_curve_to(cr, x + w * 0.2, y - h * 0.38, x - w * 0.2, y - h * 0.38, x - w / 2,
                   y - h * 0.46);
    body(cr, c, x - w / 2, y - h, x + w / 2, y - h * 0.4);
    // Per spot: x as a share of w, y as a share of h with negative upwards, and the radius as a
    // share of h.
    const double spots[3][3] = {{-0.22, -0.7, 0.08}, {0.12, -0.84, 0.07}, {0.27, -0.6, 0.06}};
    for (const auto& s : spots) {
        cairo_new_path(cr);
        cairo_arc(cr, x + s[0] * w, y + s[1] * h, s[2] * h, 0, 2 * M_PI);
        draw::setColor(cr, Rgba{1, 1, 1, 0.9});
        cairo_fill(cr);
    }
}

void palmTree(cairo_t* cr, double x, double y, double h, Rgba c) {
    const Rgba trunk = draw::hex(0xb07a3c);
    cairo_move_to(cr, x, y);
    // The trunk is a thick stroked curve leaning right, drawn wide and dark first and then
    // narrower in its own colour, as in `stem`.
    cairo_curve_to(cr, x + h * 0.02, y - h * 0.35, x + h * 0.1, y - h * 0.6, x + h * 0.06,
                   y - h * 0.78);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, h * 0.1 + 5);
    draw::setColor(cr, draw::shade(trunk, -0.6));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.1);
    draw::setColor(cr, trunk);
    cairo_stroke(cr);
    // The crown sits just above the trunk's end at 0.78 h, so the fronds cover the round cap.
    const double tx = x + h * 0.06, ty = y - h * 0.8;
    for (int i = 0; i < 5; ++i) {
        // Five fronds from 180 to 360 degrees in steps of 45; with y downwards that sweeps from
        // the left over the top to the right.
        double a = M_PI + i * M_PI / 4;
        // The outer tips at 180 and 360 degrees hang 0.08 h below the crown, while the middle one
        // at 270 degrees ends 0.14 h above it.
        double ex = tx + std::cos(a) * h * 0.42, ey = ty + std::sin(a) * h * 0.22 + h * 0.08;
        cairo_new_path(cr);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * h * 0.2, ty - h * 0.16, ex, ey - h * 0.1, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * h * 0.06, ey - h * 0.02, tx + std::cos(a) * h * 0.18,
                       ty - h * 0.04, tx, ty);
        body(cr, c, tx, ty - h * 0.2, tx, ty + h * 0.1, 2.5);
    }
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, tx + s * h * 0.04, ty + h * 0.03, h * 0.045, 0, 2 * M_PI);
        // The two nuts come last, so they lie in front of the fronds.
        body(cr, draw::hex(0x7a4a1e), tx - 5, ty, tx + 5, ty + 8, 2);
    }
}

void parasol(cairo_t* cr, double x, double y, double h, Rgba c) {
    // The pole goes first and ends at 0.82 h, so that the canopy covers its top.
    stem(cr, x, y, x, y - h * 0.82, h * 0.04, draw::hex(0xf5f5f5));
    const double w = h * 0.9, top = y - h, rim = y - h * 0.72;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, rim);
    cairo_curve_to(cr, x - w / 2, top - h * 0.05, x + w / 2, top - h * 0.05, x + w / 2, rim);
    // Four scallops run from right to left, because the dome's curve ends at the right rim. i = 3
    // goes from x + w / 2 to x + w / 4.
    for (int i = 3; i >= 0; --i) {
        double x0 = x - w / 2 + w * (i + 1) / 4, x1 = x - w / 2 + w * i / 4;
        cairo_curve_to(cr, x0 - w * 0.06, rim - h * 0.06, x1 + w * 0.06, rim - h * 0.06, x1, rim);
    }
    cairo_close_path(cr);
    body(cr, c, x - w / 2, top, x + w / 2, rim);
    // White stripes.
    cairo_save(cr);
    // `body` has used up the path, so the dome is traced again, this time with a straight rim, as
    // a clip for the stripes.
    cairo_move_to(cr, x - w / 2, rim);
    cairo_curve_to(cr, x - w / 2, top - h * 0.05, x + w / 2, top - h * 0.05, x + w / 2, rim);
    cairo_close_path(cr);
    // Stays in force until the cairo_restore below; without that it would also cut whatever is
    // drawn next.
    cairo_clip(cr);
    for (int i = 0; i < 2; ++i) {
        // The stripes are 0.12 w wide at the rim and centred on x - w / 4 and x + w / 4; both
        // taper to the top of the dome.
        double sx = x - w / 4 + i * w / 2 - w * 0.06;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, sx, rim + 4);
        cairo_line_to(cr, sx + w * 0.12, rim + 4);
        cairo_close_path(cr);
    }
    draw::setColor(cr, Rgba{1, 1, 1, 0.8});
    cairo_fill(cr);
    cairo_restore(cr);
}

void crab(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 1.3;
    for (int s = -1; s <= 1; s += 2) {
        // Legs and claw arms start inside the shell's outline and are painted before it, so the
        // shell hides where they begin.
        stem(cr, x + s * w * 0.2, y - h * 0.3, x + s * w * 0.45, y - h * 0.05, h * 0.07, c);
        stem(cr, x + s * w * 0.25, y - h * 0.45, x + s * w * 0.4, y - h * 0.8, h * 0.07, c);
        cairo_new_path(cr);
        // The claw's centre at 0.85 h plus its radius of 0.15 h gives the full height h.
        cairo_arc(cr, x + s * w * 0.4, y - h * 0.85, h * 0.15, 0, 2 * M_PI);
        body(cr, c, x, y - h, x, y - h * 0.7);
    }
    // From here on the path is clear, since `body` emptied it after the last claw.
    ellipse(cr, x, y - h * 0.35, w * 0.38, h * 0.3);
    body(cr, c, x, y - h * 0.65, x, y - h * 0.05);
    highlight(cr, x - w * 0.1, y - h * 0.5, w * 0.14, h * 0.06);
    eyes(cr, x, y - h * 0.4, w * 0.1, h * 0.07);
}

void pineTree(cairo_t* cr, double x, double y, double h, Rgba c, bool snow) {
    draw::roundedRect(cr, x - h * 0.06, y - h * 0.2, h * 0.12, h * 0.2, 3);
    body(cr, draw::hex(0x8a5a2b), x - 5, y - h * 0.2, x + 5, y);
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers go from the ground up, each painted over the one below. Tier 0 spans 0.15 h to
        // 0.55 h at a width of 0.62 h, tier 2 spans 0.63 h to 1.03 h at 0.34 h.
        double bottom = y - h * (0.15 + tier * 0.24), width = h * (0.62 - tier * 0.14);
        double top = bottom - h * 0.4;
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + width / 2, bottom);
        cairo_curve_to(cr, x + width * 0.2, bottom + h * 0.04, x - width * 0.2, bottom + h * 0.04,
                       x - width / 2, bottom);
        cairo_close_path(cr);
        body(cr, c, x - width / 2, top, x + width / 2, bottom);
        if (snow) {
            cairo_move_to(cr, x, top);
            // At 0.18 h below its tip the tier is 0.225 of its width to either side, so 0.22 keeps
            // the snow just inside the edge.
            cairo_line_to(cr, x + width * 0.22, top + h * 0.18);
            cairo_curve_to(cr, x + width * 0.1, top + h * 0.22, x - width * 0.1, top + h * 0.15,
                           x - width * 0.22, top + h * 0.18);
            cairo_close_path(cr);
            draw::setColor(cr, palette::kWhite);
            cairo_fill(cr);
        }
    }
}

void cactus(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.26;
    // s is the side, `at` the height where the arm leaves the trunk and len its rise, both as
    // shares of h. The left arm leaves at 0.42 h and ends at 0.64 h.
    auto arm = [&](double s, double at, double len) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - h * at);
        cairo_line_to(cr, x + s * w * 1.1, y - h * at);
        cairo_line_to(cr, x + s * w * 1.1, y - h * (at + len));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Rounds the elbow, which would otherwise be a sharp corner on so thick a line.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, w * 0.7 + 5);
        draw::setColor(cr, draw::shade(c, -0.6));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, w * 0.7);
        draw::setColor(cr, c);
        cairo_stroke(cr);
    };
    // Arms start on the centre line and are drawn before the trunk, which covers their inner ends.
    arm(-1, 0.42, 0.22);
    arm(1, 0.55, 0.2);
    draw::roundedRect(cr, x - w / 2, y - h, w, h, w / 2);
    body(cr, c, x - w / 2, y - h, x + w / 2, y);
    highlight(cr, x - w * 0.15, y - h * 0.7, w * 0.1, h * 0.18);
    eyes(cr, x, y - h * 0.72, w * 0.2, w * 0.1);
    cairo_new_path(cr);
    // Centred on the trunk's top edge, so the blossom rises about 0.05 h above the nominal height.
    cairo_arc(cr, x, y - h * 1.0, w * 0.2, 0, 2 * M_PI);
    draw::setColor(cr, palette::kCandy[7]);
    cairo_fill(cr);
}

void snowman(cairo_t* cr, double x, double y, double h, Rgba c) {
    const Rgba snow = draw::hex(0xf4fbff);
    cairo_new_path(cr);
    cairo_arc(cr, x, y - h * 0.28, h * 0.28, 0, 2 * M_PI);
    body(cr, snow, x - h * 0.3, y - h * 0.6, x + h * 0.3, y);
    cairo_new_path(cr);
    // The head covers 0.5 h to 0.9 h and overlaps the lower ball, which ends at 0.56 h, so no gap
    // shows between them.
    cairo_arc(cr, x, y - h * 0.7, h * 0.2, 0, 2 * M_PI);
    body(cr, snow, x - h * 0.2, y - h * 0.9, x + h * 0.2, y - h * 0.5);
    eyes(cr, x, y - h * 0.74, h * 0.07, h * 0.03);
    // The nose is a triangle pointing right; `eyes` ended with a fill, so the path is empty here.
    cairo_move_to(cr, x, y - h * 0.68);
    cairo_line_to(cr, x + h * 0.16, y - h * 0.65);
    cairo_line_to(cr, x, y - h * 0.63);
    cairo_close_path(cr);
    draw::setColor(cr, palette::kButtonOrange);
    cairo_fill(cr);
    // Scarf and hat in the theme colour.
    draw::roundedRect(cr, x - h * 0.18, y - h * 0.56, h * 0.36, h * 0.07, h * 0.03);
    // The scarf spans 0.49 h to 0.56 h and hides the seam between the balls.
    body(cr, c, x, y - h * 0.56, x, y - h * 0.49, 2);
    // The hat's lower edge at 0.86 h lies below the top of the head at 0.9 h, so it sits on the
    // head without a gap.
    draw::roundedRect(cr, x - h * 0.14, y - h * 1.0, h * 0.28, h * 0.14, 3);
    body(cr, c, x, y - h, x, y - h * 0.86, 2);
}

void candyCane(cairo_t* cr, double x, double y, double h, Rgba c) {
    // Rebuilds the same line for each of the three strokes, because cairo_stroke clears the path.
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h * 0.78);
        // Growing angles from 180 to 360 degrees pass over the top when y runs down, which forms
        // the crook.
        cairo_arc(cr, x + h * 0.14, y - h * 0.78, h * 0.14, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + h * 0.28, y - h * 0.68);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double w = h * 0.12;
    path();
    cairo_set_line_width(cr, w + 5);
    draw::setColor(cr, draw::shade(c, -0.6));
    cairo_stroke(cr);
    path();
    cairo_set_line_width(cr, w);
    draw::setColor(cr, palette::kWhite);
    cairo_stroke(cr);
    // Stripes: a dashed stroke along the same path.
    path();
    // Dashes and gaps have equal length: for h 100, w is 12 and each band is 9.6 long.
    const double dash[2] = {w * 0.8, w * 0.8};
    cairo_set_dash(cr, dash, 2, 0);
    // Round caps would add w / 2 to both ends of each dash and close the gaps, which are only 0.8
    // w long.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, w);
    draw::setColor(cr, c);
    cairo_stroke(cr);
    // Back to solid lines for strokes that follow in the same state.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void flag(cairo_t* cr, double x, double y, double h, Rgba c) {
    stem(cr, x, y, x, y - h, h * 0.045, draw::hex(0xd9d9d9));
    cairo_new_path(cr);
    // Starts 2 units right of the pole's centre line, so the cloth seems fixed to it.
    cairo_move_to(cr, x + 2, y - h * 0.96);
    cairo_curve_to(cr, x + h * 0.25, y - h * 1.02, x + h * 0.35, y - h * 0.86, x + h * 0.55,
                   y - h * 0.9);
    cairo_line_to(cr, x + h * 0.55, y - h * 0.62);
    // The lower edge repeats the control points of the upper one 0.28 h further down and in
    // reverse, so the waving cloth keeps the same height along its length.
    cairo_curve_to(cr, x + h * 0.35, y - h * 0.58, x + h * 0.25, y - h * 0.74, x + 2, y - h * 0.68);
    cairo_close_path(cr);
    body(cr, c, x, y - h, x + h * 0.5, y - h * 0.6);
    draw::star(cr, x + h * 0.27, y - h * 0.8, h * 0.09, h * 0.04);
    draw::setColor(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The knob covers the rounded top of the pole.
    cairo_arc(cr, x, y - h, h * 0.05, 0, 2 * M_PI);
    body(cr, palette::kGold, x - 4, y - h - 4, x + 4, y - h + 4, 2);
}

void cupcake(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.8;
    cairo_move_to(cr, x - w * 0.36, y - h * 0.45);
    cairo_line_to(cr, x + w * 0.36, y - h * 0.45);
    cairo_line_to(cr, x + w * 0.27, y);
    cairo_line_to(cr, x - w * 0.27, y);
    cairo_close_path(cr);
    body(cr, draw::hex(0xd9964a), x - w / 2, y - h / 2, x + w / 2, y);
    // Frosting in three swirls.
    const double swirl[3][3] = {{0, -0.5, 0.44}, {0, -0.68, 0.32}, {0, -0.84, 0.18}};
    // Each row gives x and half width as shares of w, and y as a share of h. The swirls shrink
    // upwards and each overlaps the one before, like piled frosting.
    for (const auto& s : swirl) {
        ellipse(cr, x + s[0] * w, y + s[1] * h, s[2] * w, h * 0.12);
        body(cr, c, x, y - h, x, y - h * 0.4);
    }
    cairo_new_path(cr);
    // The cherry reaches from 0.88 h to 1.02 h, slightly above the nominal height.
    cairo_arc(cr, x, y - h * 0.95, h * 0.07, 0, 2 * M_PI);
    body(cr, palette::kCandy[0], x, y - h, x, y - h * 0.9, 2);
    eyes(cr, x, y - h * 0.22, w * 0.1, h * 0.035);
}

void lollipop(cairo_t* cr, double x, double y, double h, Rgba c) {
    stem(cr, x, y, x, y - h * 0.6, h * 0.06, palette::kWhite);
    // 0.74 + 0.26 makes the candy end exactly at h, while the stick ends behind it at 0.6 h.
    const double cy = y - h * 0.74, r = h * 0.26;
    cairo_new_path(cr);
    cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
    body(cr, c, x - r, cy - r, x + r, cy + r);
    cairo_new_path(cr);
    // A spiral of 2.75 turns made of short lines. The radius grows evenly with the angle, from 0
    // to just under 0.9 r, so it stays inside the disc.
    for (double a = 0; a < 5.5 * M_PI; a += 0.1) {
        double rr = r * 0.9 * a / (5.5 * M_PI);
        double px = x + rr * std::cos(a), py = cy + rr * std::sin(a);
        // Exact comparison works because a starts as literal 0; only the first point begins the
        // line.
        if (a == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_set_line_width(cr, r * 0.16);
    draw::setColor(cr, Rgba{1, 1, 1, 0.85});
    cairo_stroke(cr);
}

void jellyfish(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.8;
    for (int i = 0; i < 4; ++i) {
        // Places the four tentacles evenly around the centre, at -0.27, -0.09, 0.09 and 0.27 of w.
        double tx = x - w * 0.27 + i * w * 0.18;
        cairo_new_path(cr);
        cairo_move_to(cr, tx, y - h * 0.5);
        cairo_curve_to(cr, tx - w * 0.1, y - h * 0.33, tx + w * 0.1, y - h * 0.17, tx, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Fixed widths of 7 and then 4 leave a dark edge of 1.5 units at every size of the figure.
        cairo_set_line_width(cr, 7);
        draw::setColor(cr, draw::shade(c, -0.5));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4);
        draw::setColor(cr, draw::shade(c, 0.3));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x - w / 2, y - h * 0.5);
    // The bell peaks at 0.25 * 0.5 + 0.75 * 1.1 = 0.95 h. Drawn after the tentacles, it covers
    // their upper ends at 0.5 h.
    cairo_curve_to(cr, x - w / 2, y - h * 1.1, x + w / 2, y - h * 1.1, x + w / 2, y - h * 0.5);
    cairo_curve_to(cr, x + w * 0.2, y - h * 0.44, x - w * 0.2, y - h * 0.44, x - w / 2,
                   y - h * 0.5);
    body(cr, c, x - w / 2, y - h, x + w / 2, y - h * 0.45);
    highlight(cr, x - w * 0.15, y - h * 0.82, w * 0.14, h * 0.07);
    eyes(cr, x, y - h * 0.62, w * 0.12, h * 0.04);
}

void seaweed(cairo_t* cr, double x, double y, double h, Rgba c) {
    // Two wavy blades from one root, the taller one in front.
    const double blades[2][3] = {{-0.16, 0.72, -1}, {0.06, 1.0, 1}};
    for (const auto& b : blades) {
        // A row holds the root's offset and the blade's height as shares of h, then the direction
        // of the bend.
        const double bx = x + b[0] * h, top = y - b[1] * h, s = b[2], w = h * 0.09;
        cairo_new_path(cr);
        cairo_move_to(cr, bx - w, y);
        // One curve climbs the left side to the tip and the next comes down the right, so the
        // blade is wide at the root and pointed at the top.
        cairo_curve_to(cr, bx - w - s * h * 0.18, y - b[1] * h * 0.3, bx - w + s * h * 0.16,
                       y - b[1] * h * 0.62, bx + s * h * 0.06, top);
        cairo_curve_to(cr, bx + w + s * h * 0.2, y - b[1] * h * 0.62, bx + w - s * h * 0.14,
                       y - b[1] * h * 0.3, bx + w, y);
        cairo_close_path(cr);
        // The bend's sign also marks the rear blade, which gets a different shade so that the two
        // stay apart.
        body(cr, b[2] < 0 ? draw::shade(c, -0.15) : c, bx - w, top, bx + w, y);
    }
}

void pufferfish(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double r = h * 0.4, cy = y - h * 0.5;
    // Tail, spikes, then the round body.
    cairo_move_to(cr, x + r * 0.8, cy);
    cairo_line_to(cr, x + r * 1.35, cy - r * 0.45);
    cairo_line_to(cr, x + r * 1.35, cy + r * 0.45);
    cairo_close_path(cr);
    body(cr, c, x, cy - r, x, cy + r);
    // The two radii lie on either side of r, so the round body painted next hides the notches and
    // leaves only the tips showing as spikes.
    draw::star(cr, x, cy, r * 1.18, r * 0.9, 12);
    body(cr, draw::shade(c, -0.15), x, cy - r, x, cy + r, 2);
    cairo_new_path(cr);
    cairo_arc(cr, x, cy, r, 0, 2 * M_PI);
    body(cr, c, x - r, cy - r, x + r, cy + r);
    highlight(cr, x - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.15);
    // Shifted to the left, away from the tail, so that the fish faces left.
    eyes(cr, x - r * 0.25, cy - r * 0.1, r * 0.25, r * 0.12);
    // Stand on a small rock so that the piece has a foot.
    ellipse(cr, x, y - h * 0.05, r * 0.7, h * 0.06);
    // The rock reaches up to 0.11 h and so touches the body, whose lowest point is at 0.1 h.
    body(cr, draw::hex(0x8c8c9e), x, y - h * 0.1, x, y, 2);
}

void pumpkin(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 1.1, cy = y - h * 0.4;
    // The middle lobe comes last and overlaps both side lobes, which gives the ribbed look.
    for (int i : {-1, 1, 0}) {
        ellipse(cr, x + i * w * 0.2, cy, w * 0.28, h * 0.4);
        body(cr, c, x - w / 2, cy - h * 0.4, x + w / 2, cy + h * 0.4);
    }
    stem(cr, x, cy - h * 0.36, x + h * 0.06, cy - h * 0.55, h * 0.08, draw::hex(0x6a8f2e));
    highlight(cr, x - w * 0.08, cy - h * 0.22, w * 0.07, h * 0.1);
    // A friendly face.
    eyes(cr, x, cy - h * 0.02, w * 0.12, h * 0.05);
    cairo_new_path(cr);
    // With y downwards the angles from 0.2 to pi - 0.2 pass through the bottom of the circle, so
    // the arc is a smile.
    cairo_arc(cr, x, cy + h * 0.1, w * 0.1, 0.2, M_PI - 0.2);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
}

void balloon(cairo_t* cr, double x, double y, double h, Rgba c) {
    cairo_move_to(cr, x, y);
    // The string wavers from the ground up to 0.46 h, just below the balloon's lower end at 0.45 h
    // + its knot.
    cairo_curve_to(cr, x - h * 0.08, y - h * 0.2, x + h * 0.08, y - h * 0.35, x, y - h * 0.46);
    cairo_set_line_width(cr, 2.5);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    const double cy = y - h * 0.72, rx = h * 0.22, ry = h * 0.27;
    cairo_move_to(cr, x - h * 0.04, cy + ry + h * 0.04);
    cairo_line_to(cr, x + h * 0.04, cy + ry + h * 0.04);
    // The knot's tip reaches 2 units into the balloon, which is painted over it, so the two join.
    cairo_line_to(cr, x, cy + ry - 2);
    cairo_close_path(cr);
    body(cr, c, x, cy, x, cy + ry, 2);
    ellipse(cr, x, cy, rx, ry);
    body(cr, c, x - rx, cy - ry, x + rx, cy + ry);
    highlight(cr, x - rx * 0.4, cy - ry * 0.45, rx * 0.22, ry * 0.16);
}

void lantern(cairo_t* cr, double x, double y, double h, Rgba c) {
    stem(cr, x, y, x, y - h * 0.62, h * 0.04, draw::hex(0x8a5a2b));
    const double cy = y - h * 0.78;
    // The glow has to come before the lantern to stay behind it.
    draw::glow(cr, x, cy, h * 0.34, draw::hex(0xfff0a0, 0.6));
    ellipse(cr, x, cy, h * 0.2, h * 0.16);
    body(cr, c, x - h * 0.2, cy - h * 0.16, x + h * 0.2, cy + h * 0.16);
    for (int s : {-1, 1}) {
        // Bands centred on the upper and lower ends of the lantern, which they cap.
        draw::roundedRect(cr, x - h * 0.1, cy + s * h * 0.16 - h * 0.025, h * 0.2, h * 0.05, 2);
        body(cr, palette::kGold, x, cy - 3, x, cy + 3, 2);
    }
    cairo_move_to(cr, x, cy - h * 0.14);
    cairo_line_to(cr, x, cy + h * 0.14);
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::shade(c, -0.4));
    cairo_stroke(cr);
}

void alien(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.7;
    for (int s : {-1, 1}) {
        stem(cr, x + s * w * 0.12, y - h * 0.75, x + s * w * 0.28, y - h * 0.98, 3, c);
        cairo_new_path(cr);
        cairo_arc(cr, x + s * w * 0.28, y - h * 0.98, h * 0.05, 0, 2 * M_PI);
        body(cr, palette::kGold, x, y - h, x, y - h * 0.9, 2);
    }
    cairo_move_to(cr, x - w / 2, y);
    // The dome peaks at 0.75 * 0.95, about 0.71 h; the antennae make up the rest of the height.
    cairo_curve_to(cr, x - w / 2, y - h * 0.95, x + w / 2, y - h * 0.95, x + w / 2, y);
    cairo_close_path(cr);
    body(cr, c, x - w / 2, y - h * 0.8, x + w / 2, y);
    highlight(cr, x - w * 0.18, y - h * 0.55, w * 0.1, h * 0.08);
    // One big eye.
    cairo_new_path(cr);
    cairo_arc(cr, x, y - h * 0.45, w * 0.17, 0, 2 * M_PI);
    body(cr, palette::kWhite, x, y - h * 0.6, x, y - h * 0.3, 2);
    // The pupil sits slightly right of the eye's centre, which gives the figure a sideways look.
    // `body` has cleared the path, so no new one is needed.
    cairo_arc(cr, x + w * 0.03, y - h * 0.44, w * 0.08, 0, 2 * M_PI);
    draw::setColor(cr, palette::kInk);
    cairo_fill(cr);
}

void rocket(cairo_t* cr, double x, double y, double h, Rgba c) {
    const double w = h * 0.36;
    // Flame, fins, hull, window.
    cairo_move_to(cr, x - w * 0.25, y - h * 0.16);
    // Two control points coincide with the end point at the ground, which draws the flame out to a
    // tip.
    cairo_curve_to(cr, x - w * 0.2, y - h * 0.05, x, y, x, y);
    cairo_curve_to(cr, x, y, x + w * 0.2, y - h * 0.05, x + w * 0.25, y - h * 0.16);
    cairo_close_path(cr);
    body(cr, palette::kButtonOrange, x, y - h * 0.16, x, y, 2);
    for (int s : {-1, 1}) {
        // The fins' inner corners lie under the hull, which is painted later and hides the joint.
        cairo_move_to(cr, x + s * w * 0.4, y - h * 0.45);
        cairo_line_to(cr, x + s * w * 0.8, y - h * 0.18);
        cairo_line_to(cr, x + s * w * 0.35, y - h * 0.2);
        cairo_close_path(cr);
        body(cr, c, x, y - h * 0.45, x, y - h * 0.18);
    }
    cairo_move_to(cr, x, y - h);
    // The hull runs from the nose down the right side; the second curve mirrors it back up on the
    // left.
    cairo_curve_to(cr, x + w * 0.7, y - h * 0.75, x + w * 0.55, y - h * 0.35, x + w * 0.4,
                   y - h * 0.18);
    cairo_line_to(cr, x - w * 0.4, y - h * 0.18);
    cairo_curve_to(cr, x - w * 0.55, y - h * 0.35, x - w * 0.7, y - h * 0.75, x, y - h);
    cairo_close_path(cr);
    body(cr, draw::hex(0xf2f2f7), x - w / 2, y - h, x + w / 2, y - h * 0.2);
    cairo_new_path(cr);
    cairo_arc(cr, x, y - h * 0.6, w * 0.2, 0, 2 * M_PI);
    body(cr, palette::kDiamond, x, y - h * 0.7, x, y - h * 0.5);
}

void starWand(cairo_t* cr, double x, double y, double h, Rgba c) {
    stem(cr, x, y, x, y - h * 0.68, h * 0.05, draw::hex(0xf0e0ff));
    const double cy = y - h * 0.78;
    draw::glow(cr, x, cy, h * 0.32, draw::hex(0xfff6c0, 0.7));
    // The star's centre at 0.78 h plus its outer radius of 0.22 h gives the full height, and the
    // stick's end at 0.68 h is hidden behind it.
    draw::star(cr, x, cy, h * 0.22, h * 0.1);
    body(cr, c, x - h * 0.2, cy - h * 0.2, x + h * 0.2, cy + h * 0.2);
    eyes(cr, x, cy + h * 0.01, h * 0.04, h * 0.02);
}

}  // namespace

void drawDecoration(cairo_t* cr, Decoration kind, double x, double baseY, double height,
                    Rgba colour) {
    // Protects the caller's colour, line and clip settings. The path is not included: it has to be
    // empty on entry, or it would be filled together with the shadow.
    cairo_save(cr);
    // A soft contact shadow on the ground grounds every piece.
    cairo_save(cr);
    cairo_translate(cr, x, baseY);
    // Makes the unit circle an ellipse 0.6 wide and 0.1 high, in units of height. For a piece 100
    // high that is 60 x 10.
    cairo_scale(cr, height * 0.3, height * 0.05);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, draw::hex(0x000000, 0.18));
    cairo_fill(cr);
    // An outline of 3 reaches 1.5 units below the foot; raising the piece by 2 keeps it above
    // baseY.
    const double y = baseY - 2;
    // Without a default, a kind that has no case here gets only its shadow.
    switch (kind) {
        case Decoration::Flower:
            flower(cr, x, y, height, colour);
            break;
        case Decoration::Mushroom:
            mushroom(cr, x, y, height, colour);
            break;
        case Decoration::PalmTree:
            palmTree(cr, x, y, height, colour);
            break;
        case Decoration::Parasol:
            parasol(cr, x, y, height, colour);
            break;
        case Decoration::Crab:
            crab(cr, x, y, height, colour);
            break;
        case Decoration::PineTree:
            pineTree(cr, x, y, height, colour, false);
            break;
        case Decoration::SnowyPine:
            pineTree(cr, x, y, height, colour, true);
            break;
        case Decoration::Cactus:
            cactus(cr, x, y, height, colour);
            break;
        case Decoration::Snowman:
            snowman(cr, x, y, height, colour);
            break;
        case Decoration::CandyCane:
            candyCane(cr, x, y, height, colour);
            break;
        case Decoration::Flag:
            flag(cr, x, y, height, colour);
            break;
        case Decoration::Cupcake:
            cupcake(cr, x, y, height, colour);
            break;
        case Decoration::Lollipop:
            lollipop(cr, x, y, height, colour);
            break;
        case Decoration::Jellyfish:
            jellyfish(cr, x, y, height, colour);
            break;
        case Decoration::Seaweed:
            seaweed(cr, x, y, height, colour);
            break;
        case Decoration::Pufferfish:
            pufferfish(cr, x, y, height, colour);
            break;
        case Decoration::Pumpkin:
            pumpkin(cr, x, y, height, colour);
            break;
        case Decoration::Balloon:
            balloon(cr, x, y, height, colour);
            break;
        case Decoration::Lantern:
            lantern(cr, x, y, height, colour);
            break;
        case Decoration::Alien:
            alien(cr, x, y, height, colour);
            break;
        case Decoration::Rocket:
            rocket(cr, x, y, height, colour);
            break;
        case Decoration::StarWand:
            starWand(cr, x, y, height, colour);
            break;
    }
    cairo_restore(cr);
}

}  // namespace pack::art

// The pictures that stand on the board: the eight colour candies, the shield overlay, the
// selection marker and the seven props, each in three versions, one per lane ("p10-%02d-01.png"
// left, "p10-%02d.png" middle, "p10-%02d-02.png" right), n = kind - 13.
//
// Candies are free pictures: the code places and scales them per cell, and the touch targets
// use the kind-30 picture's content size, so every candy picture has the same square canvas.
// Side-lane versions are sheared so that they lean with the road towards its vanishing point.
//
// Index of this file:
//   Shield and selection marker
//   Props
//   Registration

#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/Art.h"
#include "art/BoardCandy.h"
#include "art/CandyShapes.h"
#include "art/RoadModel.h"
#include "art/RoundExtras.h"

namespace pack {
namespace {

using art::Point;
using draw::Rgba;
namespace palette = draw::palette;

using road::kCandySize;

constexpr int kFirstPropPicture = 11;  // kinds 24..30 are pictures 11..17
constexpr int kShieldPicture = 9;      // kind 22
constexpr int kMarkerPicture = 10;     // kind 23

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// Shears the canvas about its centre so that the top leans towards the road's middle, as the
// side lanes' centre lines do: lane 0 leans right, lane 2 leans left, lane 1 stands upright.
void leanForLane(cairo_t* cr, int lane, double size) {
    if (lane == 1)
        return;
    const double c = size / 2, lean = road::laneLean();
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, lane == 0 ? -lean : lean, 1, 0, 0);
    cairo_translate(cr, c, c);
    cairo_transform(cr, &m);
    cairo_translate(cr, -c, -c);
}

// [SECTION] Shield and selection marker

// The shield hides the candy below it completely: an opaque frosted block with a question mark,
// the same over every colour, so the player has to remember what stood there.
void drawShield(cairo_t* cr, double s) {
    // Half its side: large enough to cover the round prop tokens too, leaned or not.
    const double c = s / 2, h = s * 0.435;
    cairo_save(cr);
    draw::roundedRect(cr, c - h, c - h + s * 0.03, 2 * h, 2 * h, s * 0.16);
    draw::setColor(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    draw::roundedRect(cr, c - h, c - h, 2 * h, 2 * h, s * 0.16);
    cairo_pattern_t* ice = cairo_pattern_create_linear(c - h, c - h, c + h, c + h);
    addStop(ice, 0, draw::hex(0xf2fbff));
    addStop(ice, 0.5, draw::hex(0xaed8ee));
    addStop(ice, 1, draw::hex(0x6d9fc4));
    cairo_set_source(cr, ice);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(ice);
    cairo_set_line_width(cr, s * 0.045);
    draw::setColor(cr, draw::hex(0x2f5478));
    cairo_stroke(cr);
    // Bevel and two frost streaks.
    draw::roundedRect(cr, c - h * 0.8, c - h * 0.8, h * 1.6, h * 1.6, s * 0.11);
    cairo_set_line_width(cr, s * 0.02);
    draw::setColor(cr, Rgba{1, 1, 1, 0.55});
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.035);
    draw::setColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_move_to(cr, c - h * 0.62, c - h * 0.25);
    cairo_line_to(cr, c - h * 0.25, c - h * 0.62);
    cairo_move_to(cr, c + h * 0.3, c + h * 0.62);
    cairo_line_to(cr, c + h * 0.62, c + h * 0.3);
    cairo_stroke(cr);
    draw::outlineText(cr, "?", c, c + s * 0.02, s * 0.56, palette::kWhite, draw::hex(0x2f5478),
                      s * 0.045);
    cairo_restore(cr);
}

// The selection marker rings the candy: dark outside and inside, gold in between, so it reads
// over light and dark candies alike; four pointers aim at the candy from the corners.
void drawMarker(cairo_t* cr, double s) {
    const double c = s / 2, r = s * 0.43;
    cairo_save(cr);
    // A halo only around the ring: the candy inside stays as it is.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, r * 0.8, c, c, s * 0.5);
    addStop(halo, 0, Rgba{1, 1, 0.7, 0});
    addStop(halo, 0.45, Rgba{1, 1, 0.7, 0.6});
    addStop(halo, 1, Rgba{1, 1, 0.7, 0});
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.11);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.065);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, c - r, 0, c + r);
    addStop(gold, 0, palette::kWhite);
    addStop(gold, 0.55, draw::hex(0xfff3a0));
    addStop(gold, 1, palette::kGold);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    cairo_arc(cr, c, c, r, M_PI * 1.05, M_PI * 1.55);
    cairo_set_line_width(cr, s * 0.02);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw::setColor(cr, Rgba{1, 1, 1, 0.9});
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = M_PI / 4 + k * M_PI / 2;
        const double ux = std::cos(a), uy = std::sin(a);
        const double tip = s * 0.36, back = s * 0.5, half = s * 0.07;
        Point p[3] = {{c + ux * tip, c + uy * tip},
                      {c + ux * back - uy * half, c + uy * back + ux * half},
                      {c + ux * back + uy * half, c + uy * back - ux * half}};
        art::roundedPolygon(cr, p, 3, s * 0.015);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.03);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// [SECTION] Props

// Every prop is a gold-rimmed navy token, unlike any colour candy, with the pictogram of its
// effect inside.
void drawToken(cairo_t* cr, double s) {
    const double c = s / 2, r = s * 0.41;
    cairo_arc(cr, c + s * 0.02, c + s * 0.04, r, 0, 2 * M_PI);
    draw::setColor(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, c - r, 0, c + r);
    addStop(rim, 0, draw::hex(0xfff0a0));
    addStop(rim, 0.5, palette::kGold);
    addStop(rim, 1, draw::hex(0xc77700));
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    cairo_set_line_width(cr, s * 0.035);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r * 0.8, 0, 2 * M_PI);
    cairo_pattern_t* face =
        cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.05, c, c, r);
    addStop(face, 0, draw::hex(0x5866d8));
    addStop(face, 1, draw::hex(0x1c2160));
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_width(cr, s * 0.02);
    draw::setColor(cr, draw::hex(0x8a5200));
    cairo_stroke(cr);
}

void tokenGloss(cairo_t* cr, double s) {
    const double c = s / 2, r = s * 0.34;
    cairo_save(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_translate(cr, c - r * 0.1, c - r * 0.55);
    cairo_scale(cr, r * 0.85, r * 0.45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r, 0, c);
    addStop(p, 0, Rgba{1, 1, 1, 0.45});
    addStop(p, 1, Rgba{1, 1, 1, 0.0});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Outline then fill of the current path, in the pictogram style (ink edge, warm white body).
void pictogramInk(cairo_t* cr, double s, Rgba fill) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.05);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, fill);
    cairo_fill(cr);
}

// Path of an arrow from the centre (cx, cy) along direction `angle`: a shaft and one head,
// `length` from the centre to the tip.
void arrowArm(cairo_t* cr, double cx, double cy, double angle, double length, double s) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double shaft = s * 0.045, head = s * 0.11, headLength = s * 0.12;
    auto at = [&](double along, double across) {
        return Point{cx + ux * along - uy * across, cy + uy * along + ux * across};
    };
    Point p[7] = {at(0, -shaft), at(length - headLength, -shaft), at(length - headLength, -head),
                  at(length, 0), at(length - headLength, head),   at(length - headLength, shaft),
                  at(0, shaft)};
    art::roundedPolygon(cr, p, 7, s * 0.012);
}

// Arms from the centre in the given directions, outlined together so they join cleanly.
void arrows(cairo_t* cr, double s, const double* angles, int count, Rgba fill) {
    const double c = s / 2, length = s * 0.27;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i)
            arrowArm(cr, c, c, angles[i], length, s);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (pass == 0) {
            cairo_set_line_width(cr, s * 0.05);
            draw::setColor(cr, palette::kInk);
            cairo_stroke(cr);
        } else {
            draw::setColor(cr, fill);
            cairo_fill(cr);
        }
    }
    cairo_arc(cr, c, c, s * 0.045, 0, 2 * M_PI);
    draw::setColor(cr, fill);
    cairo_fill(cr);
}

void spark(cairo_t* cr, double x, double y, double r) {
    draw::glow(cr, x, y, r * 1.6, Rgba{1, 0.85, 0.3, 0.8});
    draw::star(cr, x, y, r, r * 0.4, 6);
    draw::setColor(cr, draw::hex(0xfff2a0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.15);
    draw::setColor(cr, draw::hex(0xff7a00));
    cairo_stroke(cr);
}

// A round bomb in the token; `rainbow` paints its body in the eight candy colours.
void bombPictogram(cairo_t* cr, double s, bool rainbow) {
    const double cx = s * 0.47, cy = s * 0.54, r = s * 0.2;
    // Fuse cap and fuse.
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.62, cy - r * 0.62);
    cairo_rotate(cr, M_PI / 4);
    draw::roundedRect(cr, -r * 0.28, -r * 0.32, r * 0.56, r * 0.4, r * 0.08);
    cairo_restore(cr);
    pictogramInk(cr, s, draw::hex(0x8d8d99));
    cairo_move_to(cr, cx + r * 0.8, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 1.0, cy - r * 1.25, cx + r * 1.35, cy - r * 1.0, cx + r * 1.4,
                   cy - r * 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.05);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.022);
    draw::setColor(cr, draw::hex(0xd9b27a));
    cairo_stroke(cr);

    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, s * 0.05);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    if (rainbow) {
        for (int i = 0; i < art::kCandyColours; ++i) {
            const double a0 = -M_PI / 2 + i * 2 * M_PI / art::kCandyColours;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r * 1.1, a0, a0 + 2 * M_PI / art::kCandyColours);
            cairo_close_path(cr);
            draw::setColor(cr, palette::kCandy[i]);
            cairo_fill(cr);
        }
    }
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.05, cx, cy, r);
    if (rainbow) {
        addStop(p, 0, Rgba{1, 1, 1, 0.8});
        addStop(p, 0.5, Rgba{1, 1, 1, 0.1});
        addStop(p, 1, Rgba{0, 0, 0, 0.3});
    } else {
        addStop(p, 0, draw::hex(0x8a8fa8));
        addStop(p, 0.55, draw::hex(0x2b2d3a));
        addStop(p, 1, draw::hex(0x0d0d14));
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    spark(cr, cx + r * 1.42, cy - r * 1.42, s * 0.075);
}

// Board clear: a burst that fills the token.
void burstPictogram(cairo_t* cr, double s) {
    const double c = s / 2;
    draw::star(cr, c, c, s * 0.31, s * 0.18, 10);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, s * 0.02, c, c, s * 0.31);
    addStop(p, 0, draw::hex(0xffffff));
    addStop(p, 0.35, draw::hex(0xffe14a));
    addStop(p, 1, draw::hex(0xff5a1f));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.04);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Three small squares for the three lanes swept away.
    for (int i = -1; i <= 1; ++i) {
        draw::roundedRect(cr, c + i * s * 0.085 - s * 0.03, c - s * 0.03, s * 0.06, s * 0.06,
                          s * 0.015);
    }
    draw::setColor(cr, draw::hex(0xd0340f));
    cairo_fill(cr);
}

// Clock stop: a stopwatch face.
void clockPictogram(cairo_t* cr, double s) {
    const double c = s / 2, cy = s * 0.53, r = s * 0.22;
    draw::roundedRect(cr, c - s * 0.05, cy - r - s * 0.085, s * 0.1, s * 0.07, s * 0.02);
    pictogramInk(cr, s, draw::hex(0xff6a5a));
    cairo_arc(cr, c, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* face =
        cairo_pattern_create_radial(c - r * 0.3, cy - r * 0.3, r * 0.1, c, cy, r);
    addStop(face, 0, palette::kWhite);
    addStop(face, 1, draw::hex(0xd6e6f2));
    cairo_set_line_width(cr, s * 0.05);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.018);
    draw::setColor(cr, palette::kInk);
    for (int i = 0; i < 12; i += 3) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, c + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
        cairo_line_to(cr, c + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.03);
    cairo_move_to(cr, c, cy);
    cairo_line_to(cr, c, cy - r * 0.68);
    cairo_move_to(cr, c, cy);
    cairo_line_to(cr, c + r * 0.45, cy + r * 0.2);
    cairo_stroke(cr);
    cairo_arc(cr, c, cy, s * 0.025, 0, 2 * M_PI);
    draw::setColor(cr, palette::kButtonRed);
    cairo_fill(cr);
}

void drawProp(cairo_t* cr, int prop, double s) {
    cairo_save(cr);
    drawToken(cr, s);
    const Rgba arrowFill = draw::hex(0xfff6c8);
    switch (prop) {
        case 0: {  // lane clear: along the lane
            const double a[2] = {-M_PI / 2, M_PI / 2};
            arrows(cr, s, a, 2, arrowFill);
            break;
        }
        case 1: {  // row clear: across the lanes
            const double a[2] = {0, M_PI};
            arrows(cr, s, a, 2, arrowFill);
            break;
        }
        case 2: {  // cross: both
            const double a[4] = {0, M_PI / 2, M_PI, -M_PI / 2};
            arrows(cr, s, a, 4, draw::hex(0xffd54a));
            break;
        }
        case 3:
            bombPictogram(cr, s, false);
            break;
        case 4:
            bombPictogram(cr, s, true);
            break;
        case 5:
            burstPictogram(cr, s);
            break;
        default:
            clockPictogram(cr, s);
            break;
    }
    tokenGloss(cr, s);
    cairo_restore(cr);
}

// [SECTION] Registration

}  // namespace

void art::drawBoardCandy(cairo_t* cr, int n, int lane, double s) {
    cairo_save(cr);
    leanForLane(cr, lane, s);
    if (n <= art::kCandyColours) {
        art::glossyCandyBody(cr, n - 1, s / 2, s / 2 - s * 0.01, s * 0.4);
    } else if (n == kShieldPicture) {
        drawShield(cr, s);
    } else if (n == kMarkerPicture) {
        drawMarker(cr, s);
    } else {
        drawProp(cr, n - kFirstPropPicture, s);
    }
    cairo_restore(cr);
}

void registerCandyPictures(PictureRegistry& registry) {
    const char* laneSuffix[3] = {"-01", "", "-02"};
    for (int n = 1; n <= 17; ++n) {
        for (int lane = 0; lane < 3; ++lane) {
            char name[32];
            std::snprintf(name, sizeof name, "p10-%02d%s.png", n, laneSuffix[lane]);
            registry.addFreePicture(name, "p10", kCandySize, kCandySize, [n, lane](cairo_t* cr) {
                art::drawBoardCandy(cr, n, lane, kCandySize);
            });
        }
    }
    registerRoundExtraPictures(registry);
}

}  // namespace pack

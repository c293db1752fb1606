// The round's control strip "p7-01.png1" .. "p7-07.png1" with the score bar parts
// "p7-03-01.png1" .. "p7-03-04.png1", and the animated sparkles around the far cloud gate,
// "p7-08.png" .. "p7-17.png" and their celebration frames "p7-08-01.png" .. "p7-16-01.png".
//
// The strip is laid out on the canvas inside the 960 x 720 gate (x 160..1120) and inside the
// band that stays visible on 20:9 phones (y 72..648), in two columns beside the road: pause,
// level plate and score bar on the left, the round clock and the advance button on the right.
// The round places these pictures relative to the road with the group picture as reference,
// so they are drawn offset by the frame's shift. The sparkle frames are whole-canvas frames
// shown at the screen centre, which is the canvas centre on every screen.

#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/RoundPictures.h"

namespace pack::round {
namespace {

using draw::Rgba;
using road::Point;
namespace palette = draw::palette;

// [SECTION] Layout of the strip (canvas pixels, y down)

constexpr Point kPause{232, 118};
constexpr double kPauseRadius = 40;
constexpr Point kAdvance{1036, 566};
constexpr double kAdvanceRadius = 52;
// Level plate: the level number is placed with its left edge at the plate's centre.
constexpr double kLevelLeft = 290, kLevelTop = 96, kLevelWidth = 172, kLevelHeight = 46;
// Score bar: panel, icon, trough and fill; the score label is centred on the fill.
constexpr double kScoreLeft = 180, kScoreTop = 166, kScoreWidth = 284, kScoreHeight = 58;
constexpr Point kScoreIcon{210, 194};
constexpr double kScoreTroughLeft = 242, kScoreTroughTop = 179, kScoreTroughWidth = 206;
constexpr double kBarHeight = 30;
constexpr Point kGoalBadge{450, 178};
// Round clock: panel with the clock face, trough and fill.
constexpr double kClockLeft = 816, kClockTop = 92, kClockWidth = 284, kClockHeight = 54;
constexpr Point kClockFace{848, 118};
constexpr double kClockTroughLeft = 880, kClockTroughTop = 104, kClockTroughWidth = 206;

// A round glossy button with its colour and a pictogram drawn by `icon` at its centre.
void roundButton(cairo_t* cr, Point c, double r, Rgba color) {
    cairo_save(cr);
    cairo_arc(cr, c.x, c.y + r * 0.08, r, 0, 2 * M_PI);
    draw::setColor(cr, palette::kShadow);
    cairo_fill(cr);
    cairo_arc(cr, c.x, c.y, r * 0.96, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r * 0.5, c.y + r);
    addStop(p, 0, draw::shade(color, 0.3));
    addStop(p, 1, draw::shade(color, -0.25));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, r * 0.09);
    draw::setColor(cr, draw::shade(color, -0.55));
    cairo_stroke(cr);
    // Gloss cap over the upper half.
    cairo_save(cr);
    cairo_translate(cr, c.x - r * 0.05, c.y - r * 0.42);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c.y - r, 0, c.y);
    addStop(g, 0, Rgba{1, 1, 1, 0.55});
    addStop(g, 1, Rgba{1, 1, 1, 0.05});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Fills the current path white with an ink outline, the look of every pictogram.
void pictogramFill(cairo_t* cr, double outline) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline * 2);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, palette::kWhite);
    cairo_fill(cr);
}

void drawPause(cairo_t* cr) {
    roundButton(cr, kPause, kPauseRadius, palette::kButtonOrange);
    const double w = kPauseRadius * 0.24, h = kPauseRadius * 0.86;
    for (int side : {-1, 1}) {
        draw::roundedRect(cr, kPause.x + side * kPauseRadius * 0.22 - w / 2, kPause.y - h / 2, w, h,
                          w * 0.35);
    }
    pictogramFill(cr, 2.5);
}

// Two chevrons pointing down the road: the next row comes now.
void drawAdvance(cairo_t* cr) {
    roundButton(cr, kAdvance, kAdvanceRadius, palette::kButtonGreen);
    const double r = kAdvanceRadius;
    for (int i = 0; i < 2; ++i) {
        const double y = kAdvance.y - r * 0.36 + i * r * 0.4;
        cairo_move_to(cr, kAdvance.x - r * 0.46, y);
        cairo_line_to(cr, kAdvance.x - r * 0.26, y - r * 0.14);
        cairo_line_to(cr, kAdvance.x, y + r * 0.1);
        cairo_line_to(cr, kAdvance.x + r * 0.26, y - r * 0.14);
        cairo_line_to(cr, kAdvance.x + r * 0.46, y);
        cairo_line_to(cr, kAdvance.x, y + r * 0.42);
        cairo_close_path(cr);
    }
    pictogramFill(cr, 2.5);
}

void creamPanel(cairo_t* cr, double x, double y, double w, double h) {
    draw::panel(cr, x, y, w, h, h * 0.45, palette::kPanel, draw::shade(palette::kPanel, -0.12),
                palette::kPanelEdge, 3.5);
}

void drawLevelPlate(cairo_t* cr) {
    draw::panel(cr, kLevelLeft, kLevelTop, kLevelWidth, kLevelHeight, kLevelHeight * 0.45,
                draw::hex(0x9b6bf0), draw::hex(0x5b34b8), draw::hex(0x321a70), 3.5);
    const double centreX = kLevelLeft + kLevelWidth / 2;
    draw::outlineText(cr, "LEVEL", centreX - 6, kLevelTop + kLevelHeight / 2 - 2, 19,
                      palette::kWhite, draw::hex(0x321a70), 3, draw::Align::Right);
}

// A bar trough and, separately, its fill: the fill is drawn whole and the round shows the
// part of it that the progress reaches.
void drawTrough(cairo_t* cr, double x, double y, double w) {
    draw::roundedRect(cr, x, y, w, kBarHeight, kBarHeight / 2);
    draw::setColor(cr, draw::hex(0x4a2f1e));
    cairo_fill(cr);
    draw::roundedRect(cr, x + 2, y + 2, w - 4, kBarHeight - 4, kBarHeight / 2 - 2);
    draw::setColor(cr, draw::hex(0x7a5a44));
    cairo_fill(cr);
}

void drawFill(cairo_t* cr, double x, double y, double w, Rgba top, Rgba bottom) {
    const double inset = 3;
    draw::roundedRect(cr, x + inset, y + inset, w - 2 * inset, kBarHeight - 2 * inset,
                      (kBarHeight - 2 * inset) / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + kBarHeight);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    draw::roundedRect(cr, x + inset + 6, y + inset + 2, w - 2 * inset - 12, 6, 3);
    draw::setColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
}

void drawScoreIcon(cairo_t* cr) {
    cairo_arc(cr, kScoreIcon.x, kScoreIcon.y, 22, 0, 2 * M_PI);
    draw::setColor(cr, draw::hex(0xff6fb5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, draw::hex(0x8c1f5a));
    cairo_stroke(cr);
    draw::star(cr, kScoreIcon.x, kScoreIcon.y + 1, 15, 6.5);
    draw::setColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::shade(palette::kGold, -0.6));
    cairo_stroke(cr);
}

// Gold badge with a check mark: the goal is reached.
void drawGoalBadge(cairo_t* cr) {
    const Point c = kGoalBadge;
    draw::glow(cr, c.x, c.y, 34, draw::hex(0xfff3a0, 0.8));
    draw::star(cr, c.x, c.y, 26, 17, 12);
    draw::setColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    draw::setColor(cr, draw::shade(palette::kGold, -0.6));
    cairo_stroke(cr);
    cairo_move_to(cr, c.x - 10, c.y);
    cairo_line_to(cr, c.x - 3, c.y + 8);
    cairo_line_to(cr, c.x + 11, c.y - 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    draw::setColor(cr, palette::kWhite);
    cairo_stroke(cr);
}

void drawClockPanel(cairo_t* cr) {
    creamPanel(cr, kClockLeft, kClockTop, kClockWidth, kClockHeight);
    const Point c = kClockFace;
    cairo_arc(cr, c.x, c.y, 21, 0, 2 * M_PI);
    draw::setColor(cr, palette::kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, palette::kButtonBlue);
    cairo_stroke(cr);
    // Bell knobs on top, and the hands at ten past ten.
    for (int side : {-1, 1}) {
        cairo_arc(cr, c.x + side * 13, c.y - 19, 5, 0, 2 * M_PI);
        draw::setColor(cr, palette::kButtonBlue);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, palette::kInk);
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x, c.y - 13);
    cairo_move_to(cr, c.x, c.y);
    cairo_line_to(cr, c.x + 9, c.y + 4);
    cairo_stroke(cr);
}

// [SECTION] Sparkles around the far cloud gate

constexpr Point kGateCentre{640, 60};
constexpr double kOrbitX = 100, kOrbitY = 20;
constexpr int kSparkles = 6;

// Frame `frame` of `frames`: the sparkles turn one sparkle gap per cycle, so the loop has no
// seam; those in front are bigger and brighter.
void drawSparkles(cairo_t* cr, int frame, int frames, bool celebration) {
    cairo_save(cr);
    const double gap = 2 * M_PI / kSparkles;
    for (int i = 0; i < kSparkles; ++i) {
        const double a = i * gap + gap * frame / frames;
        const double x = kGateCentre.x + kOrbitX * std::cos(a);
        const double y = kGateCentre.y + kOrbitY * std::sin(a);
        const double front = (std::sin(a) + 1) / 2;  // 0 behind, 1 in front
        const double r = 6 + 4 * front;
        Rgba c = celebration ? palette::kCandy[i % 8] : palette::kGold;
        draw::glow(cr, x, y, r * 1.7, Rgba{1, 1, 0.85, 0.5 + 0.3 * front});
        draw::star(cr, x, y, r, r * 0.4, celebration ? 5 : 4);
        c.a = 0.75 + 0.25 * front;
        draw::setColor(cr, c);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        draw::setColor(cr, draw::shade(c, -0.5));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

template <typename Fn>
std::function<void(cairo_t*)> shifted(Point shift, Fn fn) {
    return [shift, fn](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, shift.x, shift.y);
        fn(cr);
        cairo_restore(cr);
    };
}

}  // namespace

void registerControlStripPictures(PictureRegistry& registry, const BoardFrame& frame) {
    const Point s = frame.shift;
    registry.addScreenPicture("p7-01.png1", "p7", shifted(s, drawPause));
    registry.addScreenPicture("p7-02.png1", "p7", shifted(s, drawAdvance));
    registry.addScreenPicture("p7-03.png1", "p7", shifted(s, [](cairo_t* cr) {
                                  creamPanel(cr, kScoreLeft, kScoreTop, kScoreWidth, kScoreHeight);
                              }));
    registry.addScreenPicture("p7-03-01.png1", "p7", shifted(s, drawScoreIcon));
    registry.addScreenPicture("p7-03-02.png1", "p7", shifted(s, [](cairo_t* cr) {
                                  drawTrough(cr, kScoreTroughLeft, kScoreTroughTop,
                                             kScoreTroughWidth);
                              }));
    registry.addScreenPicture("p7-03-03.png1", "p7", shifted(s, [](cairo_t* cr) {
                                  drawFill(cr, kScoreTroughLeft, kScoreTroughTop, kScoreTroughWidth,
                                           draw::hex(0xff8fd0), draw::hex(0xd8308a));
                              }));
    registry.addScreenPicture("p7-03-04.png1", "p7", shifted(s, drawGoalBadge));
    registry.addScreenPicture("p7-04.png1", "p7", shifted(s, drawLevelPlate));
    registry.addScreenPicture("p7-05.png1", "p7", shifted(s, drawClockPanel));
    registry.addScreenPicture("p7-06.png1", "p7", shifted(s, [](cairo_t* cr) {
                                  drawTrough(cr, kClockTroughLeft, kClockTroughTop,
                                             kClockTroughWidth);
                              }));
    registry.addScreenPicture("p7-07.png1", "p7", shifted(s, [](cairo_t* cr) {
                                  drawFill(cr, kClockTroughLeft, kClockTroughTop, kClockTroughWidth,
                                           draw::hex(0xa8f07a), draw::hex(0x3f9a32));
                              }));

    for (int n = 8; n <= 17; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "p7-%02d.png", n);
        registry.addScreenPicture(name, "p7",
                                  [n](cairo_t* cr) { drawSparkles(cr, n - 8, 10, false); });
    }
    for (int n = 8; n <= 16; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "p7-%02d-01.png", n);
        registry.addScreenPicture(name, "p7",
                                  [n](cairo_t* cr) { drawSparkles(cr, n - 8, 9, true); });
    }
}

}  // namespace pack::round

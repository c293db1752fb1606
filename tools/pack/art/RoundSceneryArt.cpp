// The round's scenery around the road: the sky "p8-01.png" (the very sky of the menus), its
// goal look "p8-14.png" and the two near-end warning looks "p8-20.png1", "p8-21.png1"; the
// nine bobbing balloons and clouds "p8-02-%02d.png1"; the sugar bits that flow up the road
// "p8-09.png", "p8-10.png" and their goal versions "p8-%02d-%02d.png"; the lollipop posts
// "p8-11.png1", "p8-12.png1" and the cloud gate "p8-13.png1" at the ends of the road; the
// banners "p8-16.png" (win), "p8-17.png" (loss) and "p8-19.png" (goal reached).
//
// Skies fill the canvas and are placed at the screen centre; the warning looks are png1
// frames that fill the canvas too, so they cover the screen whatever frame the background
// shows. Sugar bits and banners are free pictures the round moves itself.

#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/CandyShapes.h"
#include "art/RoundPictures.h"

namespace pack::round {
namespace {

using draw::Rgba;
using road::Point;
namespace palette = draw::palette;

// [SECTION] Skies

void warningSky(cairo_t* cr, double strength) {
    draw::skyBackground(cr, road::kCanvasWidth, road::kCanvasHeight);
    cairo_save(cr);
    draw::setColor(cr, draw::hex(0xff2a1a, 0.3 + 0.15 * strength));
    cairo_paint(cr);
    // A red glow creeping in from the edges, strongest at the near end where the danger is.
    cairo_pattern_t* p = cairo_pattern_create_radial(640, 300, 260, 640, 360, 820);
    addStop(p, 0, draw::hex(0xff0000, 0));
    addStop(p, 1, draw::hex(0xc00000, 0.35 + 0.3 * strength));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void goalSky(cairo_t* cr) {
    draw::skyBackground(cr, road::kCanvasWidth, road::kCanvasHeight);
    cairo_save(cr);
    // Warm golden light over the whole sky.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, road::kCanvasHeight);
    addStop(p, 0, draw::hex(0xffb830, 0.45));
    addStop(p, 1, draw::hex(0xffe070, 0.15));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A rainbow over the far end of the road.
    const Rgba bands[] = {draw::hex(0xf23b3b), draw::hex(0xff9b1a), draw::hex(0xffdf2b),
                          draw::hex(0x4fce3a), draw::hex(0x2fb6f0), draw::hex(0x7a5ff2)};
    cairo_set_line_width(cr, 18);
    for (int i = 0; i < 6; ++i) {
        Rgba c = bands[i];
        c.a = 0.55;
        draw::setColor(cr, c);
        cairo_arc(cr, 640, 470, 520 - i * 18, M_PI, 2 * M_PI);
        cairo_stroke(cr);
    }
    // Confetti.
    Scatter s(7);
    for (int i = 0; i < 160; ++i) {
        const double x = s.next() * road::kCanvasWidth, y = s.next() * road::kCanvasHeight;
        const double a = s.next() * M_PI;
        Rgba c = palette::kCandy[static_cast<int>(s.next() * 8) % 8];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        draw::roundedRect(cr, -7, -3, 14, 6, 2);
        draw::setColor(cr, c);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    for (int i = 0; i < 24; ++i) {
        const double x = s.next() * road::kCanvasWidth, y = s.next() * road::kCanvasHeight * 0.7;
        draw::star(cr, x, y, 9 + s.next() * 8, 4, 4);
        draw::setColor(cr, draw::hex(0xfffbe0, 0.9));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// [SECTION] Bobbing balloons and clouds

// A puffy cloud, its centre at (cx, cy), about w wide.
void puff(cairo_t* cr, double cx, double cy, double w, Rgba body) {
    const double parts[][3] = {
        {-0.3, 0.05, 0.22}, {-0.08, -0.12, 0.28}, {0.2, -0.05, 0.24}, {0.36, 0.08, 0.16}};
    cairo_save(cr);
    for (int layer = 0; layer < 2; ++layer) {
        const double dy = layer == 0 ? w * 0.05 : 0;
        draw::setColor(cr, layer == 0 ? draw::hex(0x9cc9e6, 0.8) : body);
        for (const auto& p : parts) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p[0] * w, cy + p[1] * w + dy, p[2] * w, 0, 2 * M_PI);
        }
        draw::roundedRect(cr, cx - w * 0.45, cy - w * 0.02 + dy, w * 0.9, w * 0.2, w * 0.1);
        cairo_fill(cr);
    }
    // Sun-lit rim on the upper left.
    draw::setColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_arc(cr, cx - 0.14 * w, cy - 0.2 * w, 0.1 * w, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A round party balloon in a candy colour with its string, knot at the bottom.
void balloon(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    cairo_save(cr);
    // String.
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::hex(0x5b4636, 0.8));
    cairo_move_to(cr, cx, cy + r * 1.15);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 1.6, cx + r * 0.3, cy + r * 1.9, cx, cy + r * 2.3);
    cairo_stroke(cr);
    // Knot.
    cairo_move_to(cr, cx, cy + r * 1.05);
    cairo_line_to(cr, cx - r * 0.14, cy + r * 1.22);
    cairo_line_to(cr, cx + r * 0.14, cy + r * 1.22);
    cairo_close_path(cr);
    draw::setColor(cr, draw::shade(c, -0.3));
    cairo_fill(cr);
    // Body: a slightly tall oval lit from the top left.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 1.12);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.15);
    addStop(p, 0, draw::shade(c, 0.55));
    addStop(p, 0.6, c);
    addStop(p, 1, draw::shade(c, -0.3));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2.5);
    draw::setColor(cr, draw::shade(c, -0.55));
    cairo_stroke(cr);
    // Shine.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.45);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.26, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, Rgba{1, 1, 1, 0.75});
    cairo_fill(cr);
    cairo_restore(cr);
}

struct Bobber {
    double x, y, size;
    int colour;  // candy colour of a balloon; -1 for a cloud
};

// Placed in the sky on both sides of the road, clear of the control strip's corners; the
// outermost ones show only where the screen is wider than 4:3.
constexpr Bobber kBobbers[9] = {
    {255, 330, 30, 0},   {410, 430, 26, 4},  {205, 470, 120, -1},
    {95, 260, 28, 2},    {880, 300, 27, 7},  {1040, 410, 32, 3},
    {905, 480, 110, -1}, {1190, 250, 26, 5}, {330, 290, 90, -1},
};

// [SECTION] Road ends

// A lollipop post beside the near end of the road: a striped stick and a swirl head.
void lollipopPost(cairo_t* cr, double x, double headY, double r, Rgba c) {
    cairo_save(cr);
    const double stickW = r * 0.34;
    draw::roundedRect(cr, x - stickW / 2, headY, stickW, road::kCanvasHeight - headY + 10, 3);
    draw::setColor(cr, draw::hex(0xfffaf0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::shade(c, -0.5));
    cairo_stroke(cr);
    // Head.
    cairo_arc(cr, x, headY, r, 0, 2 * M_PI);
    draw::setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, draw::shade(c, -0.55));
    cairo_stroke(cr);
    // White swirl.
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw::setColor(cr, Rgba{1, 1, 1, 0.9});
    for (double a = 0; a < 4 * M_PI; a += 0.1) {
        const double rr = r * 0.8 * a / (4 * M_PI);
        const double px = x + rr * std::cos(a), py = headY + rr * std::sin(a);
        if (a == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_stroke(cr);
    draw::gloss(cr, x - r, headY - r, 2 * r, 2 * r, r, 0.4);
    cairo_restore(cr);
}

// The cloud the candies come out of, over the far end of the road, with a small rainbow.
void cloudGate(cairo_t* cr) {
    const double y = road::kRoadFarY + 8;
    cairo_save(cr);
    const Rgba bands[] = {draw::hex(0xf23b3b), draw::hex(0xffdf2b), draw::hex(0x4fce3a),
                          draw::hex(0x2fb6f0)};
    cairo_set_line_width(cr, 7);
    for (int i = 0; i < 4; ++i) {
        draw::setColor(cr, bands[i]);
        cairo_arc(cr, 640, y + 4, 96 - i * 7, M_PI * 1.05, M_PI * 1.95);
        cairo_stroke(cr);
    }
    puff(cr, 560, y + 4, 90, draw::hex(0xffffff));
    puff(cr, 720, y + 4, 90, draw::hex(0xffffff));
    puff(cr, 640, y - 2, 120, draw::hex(0xffffff));
    cairo_restore(cr);
}

// [SECTION] Sugar bits flowing up the road

constexpr int kBitSize = 36;

void sprinkle(cairo_t* cr, Rgba c) {
    cairo_save(cr);
    cairo_translate(cr, kBitSize / 2.0, kBitSize / 2.0);
    cairo_rotate(cr, 0.6);
    draw::roundedRect(cr, -14, -5, 28, 10, 5);
    draw::setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    draw::setColor(cr, draw::shade(c, -0.45));
    cairo_stroke(cr);
    draw::roundedRect(cr, -10, -3, 16, 3, 1.5);
    draw::setColor(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_restore(cr);
}

void sparkleStar(cairo_t* cr, Rgba c) {
    cairo_save(cr);
    const double m = kBitSize / 2.0;
    draw::glow(cr, m, m, m, Rgba{c.r, c.g, c.b, 0.45});
    draw::star(cr, m, m, 13, 5.5, 5);
    draw::setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    draw::setColor(cr, draw::shade(c, -0.5));
    cairo_stroke(cr);
    draw::star(cr, m - 1.5, m - 2, 6, 2.5, 5);
    draw::setColor(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_restore(cr);
}

// [SECTION] Banners

constexpr int kBannerWidth = 560;
constexpr int kBannerHeight = 200;

// A ribbon banner with folded, notched tails and big outlined text in the colour of the news;
// good news wears three stars on top, a subtitle hangs below on a small tag.
void banner(cairo_t* cr, const std::string& text, const std::string& subtitle, Rgba ribbon,
            Rgba textTop, bool stars) {
    cairo_save(cr);
    const double w = kBannerWidth;
    const double bodyTop = 36, bodyH = 104;
    const double tailTop = bodyTop + 30, tailBottom = bodyTop + bodyH + 18;
    for (int side : {-1, 1}) {
        const double outer = side < 0 ? 6 : w - 6;
        const double inner = side < 0 ? 100 : w - 100;
        const double in = -side;  // towards the middle
        cairo_move_to(cr, inner, tailTop);
        cairo_line_to(cr, outer, tailTop);
        cairo_line_to(cr, outer + in * 24, (tailTop + tailBottom) / 2);
        cairo_line_to(cr, outer, tailBottom);
        cairo_line_to(cr, inner, tailBottom);
        cairo_close_path(cr);
        draw::setColor(cr, draw::shade(ribbon, -0.3));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        draw::setColor(cr, draw::shade(ribbon, -0.65));
        cairo_stroke(cr);
        // The fold where the tail goes behind the body.
        const double fold = side < 0 ? 60 : w - 60;
        cairo_move_to(cr, fold, tailBottom);
        cairo_line_to(cr, inner, tailBottom);
        cairo_line_to(cr, inner, bodyTop + bodyH - 4);
        cairo_close_path(cr);
        draw::setColor(cr, draw::shade(ribbon, -0.6));
        cairo_fill(cr);
    }
    draw::panel(cr, 56, bodyTop, w - 112, bodyH, 22, draw::shade(ribbon, 0.3),
                draw::shade(ribbon, -0.2), draw::shade(ribbon, -0.6), 4);
    if (stars) {
        for (int i = 0; i < 3; ++i) {
            const double x = w / 2 + (i - 1) * 70;
            const double r = i == 1 ? 26 : 19;
            const double y = bodyTop - (i == 1 ? 6 : 0);
            draw::star(cr, x, y, r, r * 0.45);
            draw::setColor(cr, palette::kGold);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            draw::setColor(cr, draw::shade(palette::kGold, -0.55));
            cairo_stroke(cr);
        }
    }
    const double textY = bodyTop + bodyH / 2 - 2;
    draw::outlineText(cr, text, w / 2, textY + 4, 62, draw::hex(0x000000, 0.3),
                      draw::hex(0x000000, 0.3), 6);
    draw::outlineText(cr, text, w / 2, textY, 62, textTop, palette::kInk, 5);
    if (!subtitle.empty()) {
        const double tw = draw::textWidth(cr, subtitle, 24) + 36;
        draw::panel(cr, (w - tw) / 2, bodyTop + bodyH - 6, tw, 40, 16, palette::kPanel,
                    draw::shade(palette::kPanel, -0.12), palette::kPanelEdge, 3);
        draw::outlineText(cr, subtitle, w / 2, bodyTop + bodyH + 12, 24, draw::shade(ribbon, -0.45),
                          palette::kWhite, 0);
    }
    cairo_restore(cr);
}

}  // namespace

void registerSceneryPictures(PictureRegistry& registry) {
    registry.addScreenPicture("p8-01.png", "p8-sky", [](cairo_t* cr) {
        draw::skyBackground(cr, road::kCanvasWidth, road::kCanvasHeight);
    });
    registry.addScreenPicture("p8-14.png", "p8-sky", goalSky);
    registry.addScreenPicture("p8-20.png1", "p8-warn", [](cairo_t* cr) { warningSky(cr, 0); });
    registry.addScreenPicture("p8-21.png1", "p8-warn", [](cairo_t* cr) { warningSky(cr, 1); });

    for (int i = 0; i < 9; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p8-02-%02d.png1", i + 1);
        const Bobber b = kBobbers[i];
        registry.addScreenPicture(name, "p8", [b](cairo_t* cr) {
            if (b.colour < 0) {
                puff(cr, b.x, b.y, b.size, draw::hex(0xffffff, 0.95));
            } else {
                balloon(cr, b.x, b.y, b.size, palette::kCandy[b.colour]);
            }
        });
    }

    // Sugar bits while the scenery runs, and coloured stars and sprinkles after the goal.
    registry.addFreePicture("p8-09.png", "p8", kBitSize, kBitSize,
                            [](cairo_t* cr) { sprinkle(cr, draw::hex(0xff7fc0)); });
    registry.addFreePicture("p8-10.png", "p8", kBitSize, kBitSize,
                            [](cairo_t* cr) { sparkleStar(cr, draw::hex(0xfff3a0)); });
    const Rgba goalColours[4] = {palette::kGold, palette::kCandy[0], palette::kCandy[4],
                                 palette::kCandy[3]};
    for (int v = 0; v < 4; ++v) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "p8-09-%02d.png", v + 1);
        std::snprintf(b, sizeof b, "p8-10-%02d.png", v + 1);
        const Rgba c = goalColours[v];
        registry.addFreePicture(a, "p8", kBitSize, kBitSize, [c](cairo_t* cr) { sprinkle(cr, c); });
        registry.addFreePicture(b, "p8", kBitSize, kBitSize,
                                [c](cairo_t* cr) { sparkleStar(cr, c); });
    }

    // Lollipop posts just outside the kerbs at the near end, and the far cloud gate.
    const Point nearLeft = road::roadCorner(2), nearRight = road::roadCorner(3);
    registry.addScreenPicture("p8-11.png1", "p8", [nearLeft](cairo_t* cr) {
        lollipopPost(cr, nearLeft.x - 42, 560, 34, palette::kCandy[7]);
    });
    registry.addScreenPicture("p8-12.png1", "p8", [nearRight](cairo_t* cr) {
        lollipopPost(cr, nearRight.x + 42, 560, 34, palette::kCandy[4]);
    });
    registry.addScreenPicture("p8-13.png1", "p8", cloudGate);

    registry.addFreePicture("p8-16.png", "p8-banner", kBannerWidth, kBannerHeight, [](cairo_t* cr) {
        banner(cr, "YOU WIN!", "", palette::kButtonGreen, palette::kGold, true);
    });
    registry.addFreePicture("p8-17.png", "p8-banner", kBannerWidth, kBannerHeight, [](cairo_t* cr) {
        banner(cr, "GAME OVER", "", palette::kButtonBlue, draw::hex(0xffffff), false);
    });
    registry.addFreePicture("p8-19.png", "p8-banner", kBannerWidth, kBannerHeight, [](cairo_t* cr) {
        banner(cr, "GOAL!", "BONUS TIME", palette::kButtonOrange, palette::kGold, true);
    });
}

}  // namespace pack::round

// The pause panel ("p12-", laid out inside the shared panel "p6-02.png1") and the help screen
// ("p16-": its background, the page of instructions and the back button).

#include <algorithm>
#include <cmath>
#include <string>

#include "Draw.h"
#include "art/Art.h"
#include "art/BoardCandy.h"
#include "art/PanelParts.h"

namespace pack {
namespace {

using art::kSharedPanel;
using draw::Rgba;
namespace palette = draw::palette;

// The pause pictures take their positions from these two values, so they follow the shared panel
// when it moves.
constexpr double kX = kSharedPanel.centreX();
constexpr double kTop = kSharedPanel.y;

// [SECTION] Pause

constexpr double kPauseButtonW = 330, kPauseButtonH = 80, kPauseIcon = 23;

// The icon is a plain function taking a centre and a radius, so a pictogram that also needs an ink
// colour does not fit here. It is drawn after the button to lie on its face, centred 119 left of
// kX.
void pauseButton(cairo_t* cr, double cy, Rgba colour, const std::string& caption,
                 void (*icon)(cairo_t*, double, double, double)) {
    art::captionButton(cr, kX, cy, kPauseButtonW, kPauseButtonH, colour, caption, 34, 50);
    icon(cr, kX - kPauseButtonW / 2 + 46, cy - 3, kPauseIcon);
}

void registerPause(PictureRegistry& registry) {
    registry.addScreenPicture("p12-01.png1", "p12", [](cairo_t* cr) {
        art::titleRibbon(cr, kX, kTop + 48, 360, 76, palette::kButtonBlue, "PAUSED", 44);
    });
    // The three captioned buttons are 80 high and 92 apart, which leaves gaps of 12. The last one
    // ends at kTop + 370, and the round buttons below begin at kTop + 388.
    registry.addScreenPicture("p12-02.png1", "p12", [](cairo_t* cr) {
        pauseButton(cr, kTop + 146, palette::kButtonGreen, "RESUME", art::playIcon);
    });
    registry.addScreenPicture("p12-03.png1", "p12", [](cairo_t* cr) {
        pauseButton(cr, kTop + 238, palette::kButtonOrange, "RESTART", art::retryIcon);
    });
    registry.addScreenPicture("p12-04.png1", "p12", [](cairo_t* cr) {
        pauseButton(cr, kTop + 330, palette::kButtonRed, "QUIT", art::exitIcon);
    });
    registry.addScreenPicture("p12-05.png1", "p12", [](cairo_t* cr) {
        art::roundButton(cr, kX - 80, kTop + 430, 42, palette::kButtonBlue);
        art::shareIcon(cr, kX - 80, kTop + 430, 24);
    });
    registry.addScreenPicture("p12-06.png1", "p12", [](cairo_t* cr) {
        art::roundButton(cr, kX + 80, kTop + 430, 42, draw::hex(0xb04cf0));
        art::moreAppsIcon(cr, kX + 80, kTop + 430, 26);
    });
}

// [SECTION] Help

// The background: a sunny sky with soft rays and drifting candy confetti, like the menus.
void drawHelpBackground(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 720);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.72, 0.96);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.62, 0.87, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.95, 0.9);
    cairo_set_source(cr, sky);
    // Paints the whole surface with opaque colour, so it has to come before the rays, hills and
    // candies.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Rays from a sun above the page.
    const double sx = 640, sy = -120;
    // A ray starts every 20 degrees and is 10 degrees wide, so rays and gaps are equal. The length
    // of 2000 passes the farthest canvas corner, about 1056 from the sun. The wedges form one path
    // with a single fill, which gives them one even tint.
    for (int i = 0; i < 18; ++i) {
        const double a0 = i * M_PI / 9, a1 = a0 + M_PI / 18;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + 2000 * std::cos(a0), sy + 2000 * std::sin(a0));
        cairo_line_to(cr, sx + 2000 * std::cos(a1), sy + 2000 * std::sin(a1));
        cairo_close_path(cr);
    }
    draw::setColor(cr, Rgba{1, 1, 1, 0.09});
    cairo_fill(cr);
    // Rolling hills.
    cairo_move_to(cr, 0, 600);
    cairo_curve_to(cr, 260, 540, 420, 620, 640, 590);
    // The control points on either side of (640, 590) mirror each other, 220 across and 30 up or
    // down, so the two curves meet without a kink.
    cairo_curve_to(cr, 860, 560, 1040, 620, 1280, 570);
    cairo_line_to(cr, 1280, 720);
    cairo_line_to(cr, 0, 720);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 560, 0, 720);
    cairo_pattern_add_color_stop_rgb(grass, 0, 0.52, 0.82, 0.36);
    cairo_pattern_add_color_stop_rgb(grass, 1, 0.32, 0.62, 0.22);
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
    // Candy confetti at fixed places (a small deterministic sequence).
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition, so each run yields the same values, from 0 to
    // 65535. The first call returns 56342, which puts the first candy at x = 56342 % 1280 = 22.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffff;
    };
    for (int i = 0; i < 26; ++i) {
        // Each candy draws four values in a fixed order, so adding, removing or swapping a call
        // rearranges the confetti after it. Centres stay above y = 560, and sizes run from 34 to
        // 55.
        const double x = next() % 1280, y = next() % 560, size = 34 + next() % 22;
        const int colour = static_cast<int>(next() % 8);
        cairo_save(cr);
        cairo_translate(cr, x - size / 2, y - size / 2);
        // The candy is drawn opaque into a group and faded as a whole; fading its shapes singly
        // would let the lower ones show through.
        cairo_push_group(cr);
        art::drawBoardCandy(cr, colour + 1, 1, size);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.35);
        cairo_restore(cr);
    }
}

// The page of instructions, inside the central gate. Its height leaves room on 20:9 phones,
// where the canvas is cropped to about 590 rows and the page's centre moves with the crop.
constexpr double kPageX = 200, kPageY = 56, kPageW = 880, kPageH = 510;

// A tiny three-lane road with candies, for the step pictures.
void miniRoad(cairo_t* cr, double cx, double top, double w, double h) {
    // laneX repeats this ratio of 0.55, so both must change together or the candies drift off
    // their lanes.
    const double farW = w * 0.55;
    cairo_move_to(cr, cx - farW / 2, top);
    cairo_line_to(cr, cx + farW / 2, top);
    cairo_line_to(cr, cx + w / 2, top + h);
    cairo_line_to(cr, cx - w / 2, top + h);
    cairo_close_path(cr);
    draw::setColor(cr, palette::kRoad);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    const double dashes[2] = {10, 8};
    cairo_set_dash(cr, dashes, 2, 0);
    draw::setColor(cr, Rgba{1, 1, 1, 0.8});
    // The dividers join the thirds of the far edge to the thirds of the near one: for w = 200 the
    // first runs from cx - 18.3 to cx - 33.3.
    for (int k = 1; k <= 2; ++k) {
        cairo_move_to(cr, cx - farW / 2 + farW * k / 3, top);
        cairo_line_to(cr, cx - w / 2 + w * k / 3, top + h);
    }
    cairo_stroke(cr);
    // The dash pattern would otherwise stay on the context and break up later strokes, since this
    // function does not save the state.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Centre of lane `lane` at fraction f (0 far, 1 near) of the mini road.
double laneX(double cx, double w, int lane, double f) {
    // The width grows linearly from far to near. For w = 200, lane 2 and f = 0.85 it is 186.5, and
    // the lane's centre lies at cx + 62.2. Lanes count from 0, and lane 1 gives cx at any f.
    const double width = w * (0.55 + 0.45 * f);
    return cx - width / 2 + width * (lane + 0.5) / 3;
}

void candyAt(cairo_t* cr, int n, int lane, double x, double y, double size) {
    cairo_save(cr);
    // Shifts the origin by half the size so that callers can give the candy's centre; the restore
    // keeps the shifts from adding up.
    cairo_translate(cr, x - size / 2, y - size / 2);
    art::drawBoardCandy(cr, n, lane, size);
    cairo_restore(cr);
}

void curvedArrow(cairo_t* cr, double x0, double y0, double x1, double y1, double lift) {
    // Both control points lie at this height, above the higher end, so the curve leaves and
    // arrives vertically. The help page's arrow starts at y = 260 and ends at 270 with a lift of
    // 40: the control height is 220 and the curve peaks near 229.
    const double my = std::min(y0, y1) - lift;
    // The whole arrow is inked before any gold, so no dark line separates shaft and head. The
    // shaft stops 16 short of the tip, inside the head.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0, my, x1, my, x1, y1 - 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, pass == 0 ? 12 : 6);
        draw::setColor(cr, pass == 0 ? palette::kInk : palette::kGold);
        cairo_stroke(cr);
        cairo_move_to(cr, x1 - (pass == 0 ? 15 : 11), y1 - 20);
        cairo_line_to(cr, x1, y1 + (pass == 0 ? 4 : 0));
        cairo_line_to(cr, x1 + (pass == 0 ? 15 : 11), y1 - 20);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void stepNumber(cairo_t* cr, int n, double x, double y) {
    cairo_arc(cr, x, y, 20, 0, 2 * M_PI);
    draw::setColor(cr, palette::kButtonOrange);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    draw::outlineText(cr, std::to_string(n), x, y - 1, 24, palette::kWhite, palette::kInk, 0);
}

void caption(cairo_t* cr, const std::string& text, double x, double y, double size = 21) {
    draw::outlineText(cr, text, x, y, size, palette::kInk, palette::kInk, 0);
}

void drawHelpPage(cairo_t* cr) {
    draw::panel(cr, kPageX, kPageY, kPageW, kPageH, 34, draw::hex(0xfff8e8), palette::kPanel,
                palette::kPanelEdge, 7);
    art::bigTitle(cr, "HOW TO PLAY", 640, kPageY + 42, 42, palette::kButtonOrange, palette::kInk);

    // Three steps with pictures: pick, move, match.
    const double stepY = kPageY + 80, roadW = 200, roadH = 150;
    // Centres at 355, 640 and 925 leave 25 between the 260-wide tiles and the same margin to the
    // page's sides.
    const double columns[3] = {kPageX + 155, 640, kPageX + kPageW - 155};
    for (int i = 0; i < 3; ++i) {
        const double cx = columns[i];
        draw::roundedRect(cr, cx - 130, stepY, 260, 234, 22);
        draw::setColor(cr, Rgba{0.77, 0.51, 0.24, 0.16});
        cairo_fill(cr);
        stepNumber(cr, i + 1, cx - 108, stepY + 22);
        miniRoad(cr, cx, stepY + 26, roadW, roadH);
    }
    // These are y = 286 and 237. A candy of 52 centred on nearY just touches the road's lower edge
    // at 312.
    const double nearY = stepY + 26 + roadH - 26, midY = stepY + 26 + roadH * 0.5;
    // 1: tap a lane to pick its front candy.
    {
        const double cx = columns[0];
        candyAt(cr, 1, 0, laneX(cx, roadW, 0, 0.85), nearY, 50);
        candyAt(cr, 1, 1, laneX(cx, roadW, 1, 0.85), nearY, 52);
        // Picture 10 goes over candy 1 at the same place and size, so it must follow it; step 2
        // repeats the pair.
        candyAt(cr, 10, 1, laneX(cx, roadW, 1, 0.85), nearY, 52);
        candyAt(cr, 2, 2, laneX(cx, roadW, 2, 0.85), nearY, 50);
        candyAt(cr, 4, 1, laneX(cx, roadW, 1, 0.5), midY, 38);
        caption(cr, "TAP A LANE TO PICK", cx, stepY + 194);
        caption(cr, "ITS FRONT CANDY", cx, stepY + 218);
    }
    // 2: tap another lane to move it there.
    {
        const double cx = columns[1];
        candyAt(cr, 2, 0, laneX(cx, roadW, 0, 0.85), nearY, 50);
        candyAt(cr, 1, 1, laneX(cx, roadW, 1, 0.85), nearY, 52);
        candyAt(cr, 10, 1, laneX(cx, roadW, 1, 0.85), nearY, 52);
        candyAt(cr, 1, 2, laneX(cx, roadW, 2, 0.3), stepY + 26 + roadH * 0.3, 36);
        curvedArrow(cr, laneX(cx, roadW, 1, 0.85), nearY - 26, laneX(cx, roadW, 2, 0.85),
                    nearY - 16, 40);
        caption(cr, "TAP ANOTHER LANE", cx, stepY + 194);
        caption(cr, "TO MOVE IT THERE", cx, stepY + 218);
    }
    // 3: three in a row along a lane score.
    {
        const double cx = columns[2];
        const double fs[3] = {0.2, 0.52, 0.85}, sizes[3] = {34, 42, 50};
        // Drawn from far to near, so the front candy overlaps the one behind: they span y 238.5 to
        // 288.5 and 207 to 249. The growing sizes imitate the road's perspective.
        for (int k = 0; k < 3; ++k) {
            const double y = stepY + 26 + roadH * fs[k] - (k == 2 ? 26 : 12);
            candyAt(cr, 1, 2, laneX(cx, roadW, 2, fs[k]), y, sizes[k]);
        }
        // Sparkles and the points won.
        const double sparkles[3][3] = {{-30, 0.25, 9}, {34, 0.55, 11}, {-34, 0.8, 8}};
        // Each row holds a sideways offset from the lane's centre, the fraction along the road and
        // the star's radius.
        for (const auto& sp : sparkles) {
            draw::star(cr, laneX(cx, roadW, 2, sp[1]) + sp[0], stepY + 26 + roadH * sp[1], sp[2],
                       sp[2] * 0.4, 4);
            draw::setColor(cr, palette::kWhite);
            cairo_fill(cr);
        }
        draw::outlineText(cr, "+11", laneX(cx, roadW, 0, 0.55), midY, 34, palette::kGold,
                          palette::kInk, 3.5);
        caption(cr, "3 IN A LANE", cx, stepY + 194);
        caption(cr, "SCORE POINTS!", cx, stepY + 218);
    }

    // The goal of a round.
    const double goalY = stepY + 260;
    caption(cr, "Reach the goal score before the time runs out,", 640, goalY, 22);
    caption(cr, "and never let a candy reach the end of the road!", 640, goalY + 30, 22);

    // The props and what they do.
    struct Prop {
        int picture;
        const char* label;
    };
    const Prop props[7] = {{11, "LANE"},   {12, "ROW"}, {13, "CROSS"}, {14, "BOMB"},
                           {15, "COLOUR"}, {16, "ALL"}, {17, "TIME"}};
    const double propsY = goalY + 88, spacing = 112;
    // Subtracting 3 centres seven pictures on x = 640, from 304 to 976. A different number of
    // props needs a new middle index, and the row must still fit the page, which spans 200 to
    // 1080.
    for (int i = 0; i < 7; ++i) {
        const double x = 640 + (i - 3) * spacing;
        candyAt(cr, props[i].picture, 1, x, propsY - 8, 66);
        caption(cr, props[i].label, x, propsY + 36, 18);
    }
}

// The button spans y 618 to 694, below the page's lower edge at 566, and is registered as a
// picture of its own.
void drawBackButton(cairo_t* cr) {
    const double cx = 1020, cy = 656, w = 180, h = 76;
    art::captionButton(cr, cx, cy, w, h, palette::kButtonOrange, "BACK", 30, 40);
    art::backIcon(cr, cx - w / 2 + 36, cy - 3, 22);
}

}  // namespace

void registerMiscPictures(PictureRegistry& registry) {
    registerPause(registry);
    registry.addScreenPicture("p16-01.png", "p16", drawHelpBackground);
    registry.addScreenPicture("p16-02.png1", "p16", drawHelpPage);
    registry.addScreenPicture("p16-03.png1", "p16", drawBackButton);
}

}  // namespace pack

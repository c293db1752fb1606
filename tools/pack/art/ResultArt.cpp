// The round result: the won panel ("p13-"), the lost panel with its continue offer and the
// game-over panel ("p14-"). All are laid out on the screen canvas inside the shared panel
// "p6-02.png1", which the screen places first; the code keeps their canvas distances to it.

#include <cmath>
#include <string>

#include "Draw.h"
#include "art/Art.h"
#include "art/CandyShapes.h"
#include "art/PanelParts.h"

namespace pack {
namespace {

using art::kSharedPanel;
using art::Point;
using draw::Rgba;
namespace palette = draw::palette;

constexpr double kX = kSharedPanel.centreX();
constexpr double kTop = kSharedPanel.y;

// [SECTION] Stars

struct StarSpot {
    double x, y, r;
};
// Left, middle (raised and larger), right: stars 1, 2, 3 of a win.
constexpr StarSpot kStars[3] = {
    {kX - 112, kTop + 112, 48}, {kX, kTop + 90, 60}, {kX + 112, kTop + 112, 48}};

void starPath(cairo_t* cr, double cx, double cy, double r) {
    Point p[10];
    for (int i = 0; i < 10; ++i) {
        const double rr = (i % 2 == 0) ? r : r * 0.48;
        const double a = -M_PI / 2 + i * M_PI / 5;
        p[i] = Point{cx + rr * std::cos(a), cy + r * 0.05 + rr * std::sin(a)};
    }
    art::roundedPolygon(cr, p, 10, r * 0.1);
}

void goldStar(cairo_t* cr, const StarSpot& s) {
    cairo_save(cr);
    starPath(cr, s.x + s.r * 0.04, s.y + s.r * 0.1, s.r);
    draw::setColor(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    starPath(cr, s.x, s.y, s.r);
    cairo_pattern_t* p = cairo_pattern_create_radial(s.x - s.r * 0.3, s.y - s.r * 0.35, s.r * 0.05,
                                                     s.x, s.y, s.r * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 1, 0.8, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.48, 0.0);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s.r * 0.1);
    draw::setColor(cr, draw::hex(0x9a4a00));
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, s.x - s.r * 0.18, s.y - s.r * 0.3);
    cairo_rotate(cr, -0.45);
    cairo_scale(cr, s.r * 0.42, s.r * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_restore(cr);
}

// The tray of three star sockets behind the stars. The game-over panel shows it empty.
void drawStarTray(cairo_t* cr) {
    const double w = 420, h = 120, top = kTop + 52;
    draw::panel(cr, kX - w / 2, top, w, h, 56, draw::hex(0xa8652e), draw::hex(0x7a4420),
                draw::hex(0x5a2f14), 5);
    for (const StarSpot& s : kStars) {
        starPath(cr, s.x, s.y, s.r * 0.98);
        draw::setColor(cr, draw::hex(0x4a2610));
        cairo_fill(cr);
        starPath(cr, s.x, s.y + s.r * 0.06, s.r * 0.9);
        draw::setColor(cr, draw::hex(0x6b3a1c));
        cairo_fill(cr);
    }
}

// [SECTION] Score board

// The captions of the two numbers. The labels are placed by the code to the right of this
// picture: the score at +h/3.95, the best score at -h/2.85 from its centre (y up), so the rows
// sit at those heights.
constexpr double kBoardW = 196, kBoardH = 132;
constexpr double kBoardX = kX - 100, kBoardY = kTop + 262;

void drawScoreBoard(cairo_t* cr) {
    const double left = kBoardX - kBoardW / 2;
    const double rows[2] = {kBoardY - kBoardH / 3.95, kBoardY + kBoardH / 2.85};
    const char* captions[2] = {"SCORE", "BEST"};
    const Rgba colours[2] = {palette::kButtonBlue, draw::hex(0xb04cf0)};
    for (int i = 0; i < 2; ++i) {
        const double h = 52, y = rows[i] - h / 2;
        draw::panel(cr, left, y, kBoardW, h, h / 2, draw::shade(colours[i], 0.2),
                    draw::shade(colours[i], -0.25), draw::shade(colours[i], -0.6), 4);
        draw::outlineText(cr, captions[i], left + kBoardW - 18, rows[i] - 1, 30, palette::kWhite,
                          draw::shade(colours[i], -0.6), 3, draw::Align::Right);
    }
    // A crown on the best score's row.
    const double cx = left + 30, cy = rows[1] - 1;
    cairo_move_to(cr, cx - 16, cy + 10);
    cairo_line_to(cr, cx - 18, cy - 10);
    cairo_line_to(cr, cx - 8, cy - 1);
    cairo_line_to(cr, cx, cy - 14);
    cairo_line_to(cr, cx + 8, cy - 1);
    cairo_line_to(cr, cx + 18, cy - 10);
    cairo_line_to(cr, cx + 16, cy + 10);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, palette::kGold);
    cairo_fill(cr);
    // A small star on the score's row.
    draw::star(cr, left + 30, rows[0] - 1, 15, 7);
    draw::setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, palette::kGold);
    cairo_fill(cr);
}

// [SECTION] Buttons and titles

constexpr double kButtonW = 214, kButtonH = 84;
constexpr double kButtonsY = kTop + 440;

void retryButton(cairo_t* cr, double cx, double cy) {
    art::captionButton(cr, cx, cy, kButtonW, kButtonH, palette::kButtonOrange, "RETRY", 32, 44);
    art::retryIcon(cr, cx - kButtonW / 2 + 38, cy - 3, 24);
}

void nextButton(cairo_t* cr, double cx, double cy) {
    art::captionButton(cr, cx, cy, kButtonW, kButtonH, palette::kButtonGreen, "NEXT", 32, -44);
    art::playIcon(cr, cx + kButtonW / 2 - 40, cy - 3, 24);
}

// The continue offer: caption at the left, then the price (a label the code puts at +0.3 of
// the width from the centre) and a diamond.
constexpr double kContinueW = 360, kContinueH = 96;
constexpr double kContinueY = kTop + 296;

void drawContinueButton(cairo_t* cr) {
    const double left = kX - kContinueW / 2;
    draw::button(cr, left, kContinueY - kContinueH / 2, kContinueW, kContinueH,
                 palette::kButtonGreen);
    draw::outlineText(cr, "CONTINUE", left + kContinueW * 0.34, kContinueY - 4, 32, palette::kWhite,
                      draw::shade(palette::kButtonGreen, -0.6), 3);
    // A light well for the price label, and the diamond after it.
    const double priceX = kX + kContinueW * 0.3;
    draw::roundedRect(cr, priceX - 26, kContinueY - 30, 86, 52, 20);
    draw::setColor(cr, Rgba{0, 0, 0, 0.18});
    cairo_fill(cr);
    draw::diamond(cr, priceX + 36, kContinueY - 4, 19);
}

constexpr double kLostTitleY = kTop + 160;

void lostTitle(cairo_t* cr, const std::string& text, Rgba colour) {
    art::titleRibbon(cr, kX, kLostTitleY, 420, 84, colour, text, 44);
}

}  // namespace

void registerResultPictures(PictureRegistry& registry) {
    // Won panel.
    registry.addScreenPicture("p13-01.png1", "p13", drawStarTray);
    for (int i = 0; i < 3; ++i) {
        registry.addScreenPicture(i == 0   ? "p13-02.png1"
                                  : i == 1 ? "p13-03.png1"
                                           : "p13-04.png1",
                                  "p13", [i](cairo_t* cr) { goldStar(cr, kStars[i]); });
    }
    registry.addScreenPicture("p13-05.png1", "p13", drawScoreBoard);
    registry.addScreenPicture("p13-06.png1", "p13",
                              [](cairo_t* cr) { retryButton(cr, kX - 124, kButtonsY); });
    registry.addScreenPicture("p13-07.png1", "p13",
                              [](cairo_t* cr) { nextButton(cr, kX + 124, kButtonsY); });

    // Lost panel: why the round ended, the continue offer and giving up.
    registry.addScreenPicture("p14-01.png1", "p13", [](cairo_t* cr) {
        lostTitle(cr, "TIME'S UP!", palette::kButtonRed);
    });
    registry.addScreenPicture("p14-01-01.png1", "p13", [](cairo_t* cr) {
        lostTitle(cr, "ROAD FULL!", palette::kButtonRed);
    });
    registry.addScreenPicture("p14-02.png1", "p13", [](cairo_t* cr) {
        art::captionButton(cr, kX, kTop + 424, 250, 80, palette::kButtonRed, "GIVE UP", 32);
    });
    registry.addScreenPicture("p14-03.png1", "p13", drawContinueButton);

    // Game-over panel: the empty star tray, its title and the retry button.
    registry.addScreenPicture("p14-04.png1", "p13", [](cairo_t* cr) {
        art::titleRibbon(cr, kX, kTop + 266, 440, 88, draw::hex(0x8e4bd6), "GAME OVER", 46);
    });
    registry.addScreenPicture("p14-05.png1", "p13",
                              [](cairo_t* cr) { retryButton(cr, kX, kButtonsY - 10); });
}

}  // namespace pack

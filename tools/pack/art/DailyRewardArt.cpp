#include "art/DailyRewardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/MenuPictograms.h"
#include "art/PanelParts.h"

namespace pack::art {
namespace {

using draw::Rgba;
namespace palette = draw::palette;

// [SECTION] Layout on the 1280 x 720 canvas (y down)

constexpr double kPanelX = 290, kPanelY = 135, kPanelW = 700, kPanelH = 530;
constexpr double kCloseX = 962, kCloseY = 160, kCloseR = 34;
// The gift sits at the top left, clear of the bags and of the currency bar.
constexpr double kGiftX = 240, kGiftY = 78;
constexpr double kTileW = 146, kTileH = 160;

struct Tile {
    double x, y, w;
};

// Days 1 to 4 on the upper row, 5 and 6 below with the wide seventh day beside them.
Tile tileOf(int day) {
    if (day <= 4)
        return {400 + (day - 1) * 160.0, 300, kTileW};
    if (day <= 6)
        return {400 + (day - 5) * 160.0, 490, kTileW};
    return {800, 490, 306};
}

void drawPanel(cairo_t* cr) {
    draw::panel(cr, kPanelX, kPanelY, kPanelW, kPanelH, 36, palette::kPanel,
                draw::shade(palette::kPanel, -0.12), palette::kPanelEdge, 8);
    // An inner well behind the days.
    draw::roundedRect(cr, kPanelX + 30, kPanelY + 65, kPanelW - 60, kPanelH - 150, 24);
    draw::setColor(cr, draw::hex(0xe8c894, 0.6));
    cairo_fill(cr);
    titleRibbon(cr, 640, kPanelY + 10, 420, 70, palette::kButtonRed, "DAILY REWARD", 36);
    draw::outlineText(cr, "Come back every day for more!", 640, kPanelY + kPanelH - 48, 26,
                      palette::kPanelEdge, palette::kWhite, 0);
}

// A day button; `open` is the look of a day that can be (or has been) claimed, otherwise the
// muted look of a day still to come.
void drawDay(cairo_t* cr, int day, bool open) {
    static const int kPile[7] = {1, 2, 3, 3, 4, 5, 6};
    const Tile t = tileOf(day);
    cairo_push_group(cr);
    const Rgba face = open ? draw::hex(0xfff3c4) : draw::hex(0xd9dde3);
    const Rgba edge = open ? palette::kButtonOrange : draw::hex(0x9aa3ad);
    draw::panel(cr, t.x - t.w / 2, t.y - kTileH / 2, t.w, kTileH, 22, draw::shade(face, 0.4), face,
                draw::shade(edge, -0.2), 5);
    const double pileY = t.y - 36;
    if (open)
        draw::glow(cr, t.x, pileY, 52, draw::hex(0xfffbe0, 0.9));
    if (day == 7) {
        // The last day of the week gives a treasure: two piles side by side.
        diamondPile(cr, t.x - 70, pileY + 4, 18, 3);
        diamondPile(cr, t.x + 70, pileY + 4, 18, 3);
        diamondPile(cr, t.x, pileY, 24, 4);
    } else {
        diamondPile(cr, t.x, pileY, kPile[day - 1] > 3 ? 19 : 22, kPile[day - 1]);
    }
    // The amount is written by the game right of this small gem.
    draw::diamond(cr, t.x - 34, t.y + 15, 12);
    const Rgba ribbon = open ? palette::kButtonRed : draw::hex(0x8c949e);
    const double pillW = std::min(t.w - 24, 130.0);
    draw::panel(cr, t.x - pillW / 2, t.y + 40, pillW, 32, 16, draw::shade(ribbon, 0.2),
                draw::shade(ribbon, -0.15), draw::shade(ribbon, -0.55), 3);
    draw::outlineText(cr, "DAY " + std::to_string(day), t.x, t.y + 55, 20, palette::kWhite,
                      draw::shade(ribbon, -0.65), 2.5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, open ? 1.0 : 0.8);
}

void drawGift(cairo_t* cr) {
    const double x = kGiftX, y = kGiftY, w = 92;
    const Rgba box = palette::kCandy[6], ribbon = palette::kGold;
    draw::glow(cr, x, y, 70, draw::hex(0xfff6c0, 0.55));
    // Box and lid.
    draw::panel(cr, x - w / 2 + 6, y - 18, w - 12, 62, 10, draw::shade(box, 0.3),
                draw::shade(box, -0.2), draw::shade(box, -0.6), 4);
    draw::panel(cr, x - w / 2, y - 36, w, 26, 8, draw::shade(box, 0.45), box,
                draw::shade(box, -0.6), 4);
    cairo_rectangle(cr, x - 9, y - 34, 18, 76);
    draw::setColor(cr, ribbon);
    cairo_fill(cr);
    // Bow.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, x, y - 36);
        cairo_curve_to(cr, x + s * 20, y - 70, x + s * 44, y - 56, x + s * 30, y - 38);
        cairo_close_path(cr);
        draw::setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3.5);
        draw::setColor(cr, draw::shade(palette::kCoin, -0.55));
        cairo_stroke(cr);
    }
    titleRibbon(cr, x, y + 50, 120, 34, palette::kButtonRed, "DAILY", 20);
}

}  // namespace

void registerDailyRewardPictures(PictureRegistry& registry) {
    registry.addScreenPicture("p3-01.png1", "p3", drawPanel);
    for (int day = 1; day <= 7; ++day) {
        char name[32];
        std::snprintf(name, sizeof name, "p3-%02d.png1", day + 1);
        registry.addScreenPicture(name, "p3", [day](cairo_t* cr) { drawDay(cr, day, true); });
        std::snprintf(name, sizeof name, "p3-%02d-01.png1", day + 1);
        registry.addScreenPicture(name, "p3", [day](cairo_t* cr) { drawDay(cr, day, false); });
    }
    // Put over a claimed day by the game, so only its shape matters, not where it lies.
    registry.addScreenPicture("p3-09.png1", "p3", [](cairo_t* cr) { checkMark(cr, 640, 360, 42); });
    registry.addScreenPicture("p3-10.png1", "p3", [](cairo_t* cr) {
        roundButton(cr, kCloseX, kCloseY, kCloseR, palette::kButtonRed);
        closeIcon(cr, kCloseX, kCloseY, kCloseR * 0.62, draw::shade(palette::kButtonRed, -0.65));
    });
    // The level selection's daily button, also the gift that drops in behind the panel.
    registry.addScreenPicture("p3-11.png1", "p4", drawGift);
}

}  // namespace pack::art

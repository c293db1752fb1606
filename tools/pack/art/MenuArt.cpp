// The main menu ("p1-") and the currency bar with the back button ("p2-").

#include <cmath>
#include <cstdio>
#include <string>

#include "art/Art.h"
#include "art/MenuPictograms.h"
#include "art/PanelParts.h"

namespace pack {
namespace {

using draw::Rgba;
namespace palette = draw::palette;

// [SECTION] Layout on the 1280 x 720 canvas (y down)

// Title and tap hint, centred over the scene.
constexpr double kTitleX = 640, kTitleY = 175;
constexpr double kTapX = 640, kTapY = 585;
// The four menu buttons, two on each side, inside the 960-wide gate.
constexpr double kButtonR = 56;
constexpr double kLeftX = 262, kRightX = 1018, kUpperY = 420, kLowerY = 552;
// Currency plates along the top, the back button at the top right.
constexpr double kCoinPlateX = 480, kDiamondPlateX = 770, kPlateY = 46;
constexpr double kBackX = 1052, kBackY = 56, kBackR = 42;

// [SECTION] Main menu

// One chunky glossy letter of the title, rotated by `turn` around its centre.
void titleLetter(cairo_t* cr, const std::string& letter, double cx, double cy, double size,
                 Rgba color, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    draw::selectBoldFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, letter.c_str(), &ext);
    cairo_move_to(cr, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, letter.c_str());
    cairo_path_t* glyph = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drop shadow, dark outline, white rim, then the coloured body.
    cairo_save(cr);
    cairo_translate(cr, 3, 7);
    cairo_new_path(cr);
    cairo_append_path(cr, glyph);
    cairo_set_line_width(cr, size * 0.24);
    draw::setColor(cr, palette::kShadow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, glyph);
    cairo_set_line_width(cr, size * 0.22);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, size * 0.11);
    draw::setColor(cr, palette::kWhite);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -size * 0.4, 0, size * 0.4);
    Rgba top = draw::shade(color, 0.35), bottom = draw::shade(color, -0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Gloss on the upper half of the glyph.
    cairo_clip(cr);
    cairo_rectangle(cr, -size, -size, 2 * size, size * 0.92);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_path_destroy(glyph);
    cairo_restore(cr);
}

void drawTitle(cairo_t* cr) {
    const std::string word = "ZORBLIX";
    const double size = 124, gap = 0;
    const int colours[7] = {0, 1, 2, 3, 4, 6, 7};
    // Letters sit at their own widths, so the narrow "I" does not leave holes.
    double widths[7], total = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        widths[i] = draw::textWidth(cr, word.substr(i, 1), size);
        total += widths[i] + (i > 0 ? gap : 0);
    }
    double x = kTitleX - total / 2;
    double iTop = 0, iX = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        double cx = x + widths[i] / 2;
        // A gentle arch, letters tilted alternately as if bouncing.
        double t = (static_cast<double>(i) - 3) / 3;
        double y = kTitleY + 22 * t * t;
        double turn = (i % 2 == 0 ? -1 : 1) * 0.07;
        titleLetter(cr, word.substr(i, 1), cx, y, size, palette::kCandy[colours[i]], turn);
        if (word[i] == 'I') {
            iX = cx;
            iTop = y - size * 0.5;
        }
        x += widths[i] + gap;
    }
    // A star dots the "I" for a cheerful accent.
    draw::star(cr, iX + 4, iTop - 22, 24, 11);
    draw::setColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
}

void drawTapHint(cairo_t* cr) {
    const double w = 400, h = 72;
    const Rgba pink = palette::kCandy[7];
    draw::panel(cr, kTapX - w / 2, kTapY - h / 2, w, h, h / 2, draw::shade(pink, 0.3),
                draw::shade(pink, -0.2), draw::shade(pink, -0.6), 4);
    draw::outlineText(cr, "TAP TO PLAY", kTapX, kTapY - 2, 40, palette::kWhite,
                      draw::shade(pink, -0.7), 4);
}

// The four menu buttons: face colour and pictogram.
enum class MenuIcon { Sound, Share, MoreApps, Help };

void drawMenuButton(cairo_t* cr, double cx, double cy, Rgba color, MenuIcon icon) {
    art::roundButton(cr, cx, cy, kButtonR, color);
    const Rgba ink = draw::shade(color, -0.65);
    const double r = kButtonR * 0.6;
    switch (icon) {
        case MenuIcon::Sound:
            art::soundIcon(cr, cx, cy, r, ink);
            break;
        case MenuIcon::Share:
            art::shareIcon(cr, cx, cy, r);
            break;
        case MenuIcon::MoreApps:
            art::moreAppsIcon(cr, cx, cy, r);
            break;
        case MenuIcon::Help:
            art::helpIcon(cr, cx, cy, r, ink);
            break;
    }
}

// Falling sparkles of the menu: four small shapes used as particle textures.
void drawSparkle(cairo_t* cr, int kind) {
    const double cx = 640, cy = 360, r = 20;
    cairo_save(cr);
    switch (kind) {
        case 0:  // four-pointed twinkle
            draw::glow(cr, cx, cy, r, draw::hex(0xfff6b0, 0.8));
            draw::star(cr, cx, cy, r * 0.95, r * 0.22, 4);
            draw::setColor(cr, draw::hex(0xfffbe0));
            cairo_fill(cr);
            break;
        case 1:  // round candy with a swirl
            cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
            draw::setColor(cr, palette::kCandy[7]);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2.5);
            draw::setColor(cr, draw::shade(palette::kCandy[7], -0.5));
            cairo_stroke(cr);
            cairo_arc(cr, cx, cy, r * 0.45, 0.3, 0.3 + 1.6 * M_PI);
            cairo_set_line_width(cr, 3);
            draw::setColor(cr, palette::kWhite);
            cairo_stroke(cr);
            break;
        case 2:  // gold star
            art::rewardStar(cr, cx, cy, r * 0.9, true);
            break;
        default:  // small diamond
            draw::diamond(cr, cx, cy, r * 0.8);
            break;
    }
    cairo_restore(cr);
}

// [SECTION] Currency bar

// A dark rounded plate holding a balance, with the currency's emblem at its left end.
void currencyPlate(cairo_t* cr, double cx, double cy, bool diamond) {
    const double w = 210, h = 50, left = cx - w / 2 + 18;
    draw::roundedRect(cr, left, cy - h / 2 + 3, w - 18, h, h / 2);
    draw::setColor(cr, palette::kShadow);
    cairo_fill(cr);
    draw::roundedRect(cr, left, cy - h / 2, w - 18, h, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.36, 0.2, 0.1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.05, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, palette::kPanelEdge);
    cairo_stroke(cr);
    const double ex = cx - w / 2 + 22;
    if (diamond) {
        draw::glow(cr, ex, cy, 32, draw::hex(0xbff4ff, 0.7));
        draw::diamond(cr, ex, cy, 26);
    } else {
        draw::coin(cr, ex, cy, 26);
    }
}

}  // namespace

void registerMenuPictures(PictureRegistry& registry) {
    // The sky behind every menu screen: its own sheet, so that every screen loads only it.
    registry.addFreePicture("p1-01.png", "p1-bg", 1280, 720,
                            [](cairo_t* cr) { draw::skyBackground(cr, 1280, 720); });

    for (int k = 0; k < 4; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "p1-01-%02d.png1", k + 1);
        registry.addScreenPicture(name, "p1", [k](cairo_t* cr) { drawSparkle(cr, k); });
    }
    registry.addScreenPicture("p1-02.png1", "p1", drawTitle);
    registry.addScreenPicture("p1-03.png1", "p1", drawTapHint);
    registry.addScreenPicture("p1-04.png1", "p1", [](cairo_t* cr) {
        drawMenuButton(cr, kLeftX, kUpperY, palette::kButtonBlue, MenuIcon::Sound);
    });
    registry.addScreenPicture("p1-05.png1", "p1", [](cairo_t* cr) {
        drawMenuButton(cr, kLeftX, kLowerY, palette::kButtonGreen, MenuIcon::Share);
    });
    registry.addScreenPicture("p1-06.png1", "p1", [](cairo_t* cr) {
        drawMenuButton(cr, kRightX, kUpperY, palette::kButtonOrange, MenuIcon::MoreApps);
    });
    registry.addScreenPicture("p1-07.png1", "p1", [](cairo_t* cr) {
        drawMenuButton(cr, kRightX, kLowerY, palette::kCandy[6], MenuIcon::Help);
    });
    // Centred where the sound button's visible pixels are centred (its shadow reaches lower).
    registry.addScreenPicture("p1-04-01.png1", "p1", [](cairo_t* cr) {
        art::offMark(cr, kLeftX, kUpperY + kButtonR * 0.025, kButtonR * 0.92);
    });

    registry.addScreenPicture("p2-01.png1", "p2", [](cairo_t* cr) {
        art::roundButton(cr, kBackX, kBackY, kBackR, palette::kButtonOrange);
        art::backIcon(cr, kBackX, kBackY, kBackR * 0.62);
    });
    registry.addScreenPicture("p2-02.png1", "p2",
                              [](cairo_t* cr) { currencyPlate(cr, kCoinPlateX, kPlateY, false); });
    registry.addScreenPicture(
        "p2-03.png1", "p2", [](cairo_t* cr) { currencyPlate(cr, kDiamondPlateX, kPlateY, true); });
    // The diamond that flies from a claimed daily reward into the bar: shown at its own size.
    registry.addFreePicture("p2-03-01.png", "p2", 64, 64, [](cairo_t* cr) {
        draw::glow(cr, 32, 32, 31, draw::hex(0xbff4ff, 0.8));
        draw::diamond(cr, 32, 33, 24);
    });
}

}  // namespace pack

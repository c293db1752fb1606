// Level entry ("p6-"): the panel that level entry, result and pause share, its close button,
// the level plate, the seven props with their buy buttons, the start button, the prop lock and
// the two notices about locked and newly unlocked props.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "art/Art.h"
#include "art/BoardCandy.h"
#include "art/MenuPictograms.h"
#include "art/PanelParts.h"

namespace pack {
namespace {

using art::kSharedPanel;
using draw::Rgba;
namespace palette = draw::palette;

// [SECTION] Layout on the 1280 x 720 canvas (y down)

constexpr double kCloseX = kSharedPanel.x + kSharedPanel.w - 18, kCloseY = kSharedPanel.y + 16;
constexpr double kCloseR = 36;
constexpr double kPlateX = 640, kPlateY = kSharedPanel.y + 12;
// The game writes each prop's count at 0.8 (diamond props 0.76) button widths left of its buy
// button and its flying sparkle starts at 1.37 widths: the prop's picture stands there.
constexpr double kBuyW = 120, kBuyH = 60;
constexpr double kPropOffset = 1.37 * kBuyW;
constexpr double kPropSize = 76;
constexpr double kStartX = 640, kStartY = kSharedPanel.y + kSharedPanel.h - 78;

struct Slot {
    double x, y;  // centre of the buy button
};

// Coin props in the left column, diamond props in the right one.
Slot slotOf(int prop) {
    constexpr double kPitch = 80;  // four rows clear of the START button below them
    if (prop < 4)
        return {560, kSharedPanel.y + 104 + prop * kPitch};
    return {870, kSharedPanel.y + 144 + (prop - 4) * kPitch};
}

void drawPanel(cairo_t* cr) {
    const auto& p = kSharedPanel;
    draw::panel(cr, p.x, p.y, p.w, p.h, 40, palette::kPanel, draw::shade(palette::kPanel, -0.12),
                palette::kPanelEdge, 8);
    draw::roundedRect(cr, p.x + 22, p.y + 58, p.w - 44, p.h - 160, 26);
    draw::setColor(cr, draw::hex(0xe8c894, 0.55));
    cairo_fill(cr);
}

void drawClose(cairo_t* cr) {
    art::roundButton(cr, kCloseX, kCloseY, kCloseR, palette::kButtonRed);
    art::closeIcon(cr, kCloseX, kCloseY, kCloseR * 0.62, draw::shade(palette::kButtonRed, -0.65));
}

// "LEVEL" on the left half; the game writes the number from the middle to the right.
void drawLevelPlate(cairo_t* cr) {
    const double w = 330, h = 74;
    const Rgba c = palette::kButtonBlue;
    draw::panel(cr, kPlateX - w / 2, kPlateY - h / 2, w, h, h / 2, draw::shade(c, 0.3),
                draw::shade(c, -0.2), draw::shade(c, -0.6), 5);
    draw::outlineText(cr, "LEVEL", kPlateX - 12, kPlateY - 3, 38, palette::kWhite,
                      draw::shade(c, -0.65), 3.5, draw::Align::Right);
}

// Buy button of a prop: the currency at the left edge, clear of the price that the game
// writes centred 10 units right of the button's centre.
void drawBuyButton(cairo_t* cr, int prop) {
    const Slot s = slotOf(prop);
    const bool diamonds = prop >= 4;
    draw::button(cr, s.x - kBuyW / 2, s.y - kBuyH / 2, kBuyW, kBuyH,
                 diamonds ? palette::kButtonBlue : palette::kButtonGreen);
    if (diamonds) {
        draw::diamond(cr, s.x - 42, s.y - 2, 13);
    } else {
        draw::coin(cr, s.x - 42, s.y - 2, 13);
    }
}

// A prop as it looks on the board, greyed while the prop is still locked.
void drawProp(cairo_t* cr, int prop, bool unlocked) {
    const Slot s = slotOf(prop);
    const double x = s.x - kPropOffset, y = s.y;
    cairo_save(cr);
    cairo_arc(cr, x, y + 3, kPropSize * 0.52, 0, 2 * M_PI);
    draw::setColor(cr, draw::hex(0x8a5a2b, 0.25));
    cairo_fill(cr);
    // Drawn on a surface of its own, so that the locked look can be made from its pixels.
    const int side = static_cast<int>(kPropSize) + 8;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* pc = cairo_create(picture);
    cairo_translate(pc, 4, 4);
    art::drawBoardCandy(pc, 11 + prop, 1, kPropSize);
    cairo_destroy(pc);
    if (!unlocked) {
        // Grey and a little darker: premultiplied pixels stay valid when all three channels move
        // to the same share of their luminance.
        cairo_surface_flush(picture);
        unsigned char* data = cairo_image_surface_get_data(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        for (int row = 0; row < side; ++row) {
            auto* px = reinterpret_cast<uint32_t*>(data + row * stride);
            for (int col = 0; col < side; ++col) {
                const uint32_t v = px[col];
                const double r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
                const uint32_t grey = static_cast<uint32_t>((0.3 * r + 0.59 * g + 0.11 * b) * 0.8);
                px[col] = (v & 0xff000000u) | grey << 16 | grey << 8 | grey;
            }
        }
        cairo_surface_mark_dirty(picture);
    }
    cairo_set_source_surface(cr, picture, x - side / 2.0, y - side / 2.0);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
    cairo_restore(cr);
}

// A notice that the game shows at the centre of the screen: a ribbon panel with two lines.
void drawNotice(cairo_t* cr, double w, double h, Rgba colour, const std::string& title,
                const std::string& line) {
    draw::panel(cr, 4, 4, w - 8, h - 8, 26, palette::kPanel, draw::shade(palette::kPanel, -0.1),
                colour, 6);
    draw::outlineText(cr, title, w / 2, h * 0.36, 34, palette::kWhite, draw::shade(colour, -0.5),
                      4);
    draw::outlineText(cr, line, w / 2, h * 0.7, 20, draw::shade(colour, -0.55), palette::kWhite, 0);
}

}  // namespace

void registerLevelEntryPictures(PictureRegistry& registry) {
    registry.addScreenPicture("p6-02.png1", "p6", drawPanel);
    registry.addScreenPicture("p6-01.png1", "p6", drawClose);
    registry.addScreenPicture("p6-03.png1", "p6", drawLevelPlate);
    for (int prop = 0; prop < 7; ++prop) {
        char name[32];
        std::snprintf(name, sizeof name, "p6-%02d.png1", prop + 4);
        registry.addScreenPicture(name, "p6", [prop](cairo_t* cr) { drawBuyButton(cr, prop); });
        std::snprintf(name, sizeof name, "p6-%02d-01.png1", prop + 4);
        registry.addScreenPicture(name, "p6", [prop](cairo_t* cr) { drawProp(cr, prop, true); });
        std::snprintf(name, sizeof name, "p6-%02d-02.png1", prop + 4);
        registry.addScreenPicture(name, "p6", [prop](cairo_t* cr) { drawProp(cr, prop, false); });
    }
    registry.addScreenPicture("p6-11.png1", "p6", [](cairo_t* cr) {
        art::captionButton(cr, kStartX, kStartY, 250, 84, palette::kButtonGreen, "START", 44);
    });
    // The lock of a prop hangs from its top edge (the game swings it from there).
    registry.addFreePicture("p6-11-01.png", "p6", 44, 54,
                            [](cairo_t* cr) { art::padlock(cr, 22, 2, 40, 50); });
    registry.addFreePicture("p6-13.png", "p6", 430, 120, [](cairo_t* cr) {
        drawNotice(cr, 430, 120, palette::kButtonRed, "PROP LOCKED",
                   "Win more levels to unlock it!");
    });
    registry.addFreePicture("p6-14.png", "p6", 430, 120, [](cairo_t* cr) {
        drawNotice(cr, 430, 120, palette::kButtonGreen, "NEW PROP!", "It is yours to use now.");
    });
}

}  // namespace pack

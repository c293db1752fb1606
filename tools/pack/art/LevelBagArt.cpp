// Level selection: the ten level bags with their decorations and lock ("p4-"), the level grid
// ("p5-"); the daily reward ("p3-") is drawn in DailyRewardArt.cpp.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/BagDecorations.h"
#include "art/DailyRewardArt.h"
#include "art/MenuPictograms.h"
#include "art/PanelParts.h"

namespace pack {
namespace {

using art::Decoration;
using draw::Rgba;
namespace palette = draw::palette;

std::string format(const char* pattern, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// [SECTION] The ten level groups

// The bag sits in the middle of its page; neighbouring pages, shrunk to 0.75, lie about 576
// units to each side, so a bag and its decorations stay within about 260 units of the centre.
constexpr double kBagX = 640, kBagTop = 190, kBagBottom = 585, kBagW = 330;
constexpr double kGroundY = 600;  // where the decorations stand

struct Piece {
    Decoration kind;
    double x, baseY, height;
    Rgba colour;
};

struct BagTheme {
    const char* name;
    Rgba sack, ribbon, ground;
    std::vector<Piece> pieces;  // one per decoration picture, in order
};

// Each group's look; the piece order matches the motion the level selection gives each
// decoration (swinging pieces stand on a stem or trunk, squashing ones are soft and round).
const std::vector<BagTheme>& bagThemes() {
    using D = Decoration;
    static const std::vector<BagTheme> themes = {
        {"MEADOW",
         draw::hex(0x5ccf4a),
         palette::kCandy[0],
         draw::hex(0x6cc04a),
         {{D::Flower, 440, kGroundY, 150, palette::kCandy[7]},
          {D::Flower, 870, kGroundY, 125, palette::kCandy[2]},
          {D::Mushroom, 800, kGroundY + 8, 85, palette::kCandy[0]}}},
        {"BEACH",
         draw::hex(0x3fc7d9),
         palette::kCandy[1],
         draw::hex(0xf2d58c),
         {{D::Crab, 520, kGroundY + 10, 70, palette::kCandy[0]},
          {D::PalmTree, 415, kGroundY, 230, palette::kGrass},
          {D::PalmTree, 892, kGroundY, 175, palette::kGrass},
          {D::Parasol, 838, kGroundY + 6, 108, palette::kCandy[0]}}},
        {"FOREST",
         draw::hex(0x2e9e52),
         palette::kCandy[2],
         draw::hex(0x4f9a3a),
         {{D::Mushroom, 505, kGroundY + 10, 80, palette::kCandy[1]},
          {D::Mushroom, 785, kGroundY + 12, 70, palette::kCandy[0]},
          {D::PineTree, 398, kGroundY, 205, draw::hex(0x2f8a3e)},
          {D::PineTree, 884, kGroundY, 180, draw::hex(0x3a9a48)}}},
        {"DESERT",
         draw::hex(0xf0a43a),
         palette::kCandy[4],
         draw::hex(0xe9c27a),
         {{D::Cactus, 435, kGroundY, 185, draw::hex(0x52b04a)},
          {D::Cactus, 850, kGroundY, 140, draw::hex(0x66c05a)}}},
        {"SNOW",
         draw::hex(0x8fd3f5),
         palette::kCandy[0],
         draw::hex(0xeaf6ff),
         {{D::SnowyPine, 412, kGroundY, 210, draw::hex(0x2f8a5e)},
          {D::SnowyPine, 872, kGroundY, 170, draw::hex(0x3a9a6a)},
          {D::CandyCane, 828, kGroundY + 4, 110, palette::kCandy[0]},
          {D::Snowman, 472, kGroundY + 10, 105, palette::kCandy[4]},
          {D::Snowman, 772, kGroundY + 14, 76, palette::kCandy[3]},
          {D::Flag, 600, kBagTop + 32, 95, palette::kCandy[0]}}},
        {"CANDY",
         draw::hex(0xff7fc0),
         palette::kCandy[4],
         draw::hex(0xffd1ea),
         {{D::Cupcake, 440, kGroundY + 6, 125, draw::hex(0xfff0f8)},
          {D::Lollipop, 845, kGroundY, 200, palette::kCandy[6]}}},
        {"OCEAN",
         draw::hex(0x3b7ef0),
         palette::kCandy[2],
         draw::hex(0x4fb6e0),
         {{D::Jellyfish, 470, kGroundY + 8, 95, palette::kCandy[7]},
          {D::Seaweed, 420, kGroundY, 190, draw::hex(0x3fbf6a)},
          {D::Seaweed, 865, kGroundY, 160, draw::hex(0x2fa85a)},
          {D::Pufferfish, 790, kGroundY + 10, 100, palette::kCandy[2]}}},
        {"AUTUMN",
         draw::hex(0xd8642a),
         palette::kCandy[2],
         draw::hex(0xc98a3a),
         {{D::Pumpkin, 440, kGroundY + 6, 100, palette::kCandy[1]},
          {D::Pumpkin, 835, kGroundY + 8, 80, draw::hex(0xff8a1a)},
          {D::Mushroom, 760, kGroundY + 12, 70, draw::hex(0xb5542a)}}},
        {"FESTIVAL",
         draw::hex(0x8a4be0),
         palette::kCandy[2],
         draw::hex(0x6a4aa0),
         {{D::Balloon, 430, kGroundY - 10, 220, palette::kCandy[0]},
          {D::Balloon, 465, kGroundY, 170, palette::kCandy[4]},
          {D::Balloon, 860, kGroundY - 4, 200, palette::kCandy[2]},
          {D::Lantern, 815, kGroundY + 6, 150, palette::kCandy[0]},
          {D::Cupcake, 530, kGroundY + 12, 80, palette::kCandy[7]},
          {D::Flag, 690, kBagTop + 30, 95, palette::kCandy[3]}}},
        {"SPACE",
         draw::hex(0x2b2f7a),
         palette::kCandy[2],
         draw::hex(0x6f5fb0),
         {{D::Alien, 478, kGroundY + 10, 85, palette::kCandy[3]},
          {D::Rocket, 425, kGroundY, 200, palette::kCandy[0]},
          {D::StarWand, 860, kGroundY, 170, palette::kGold},
          {D::Flag, 682, kBagTop + 30, 95, palette::kCandy[4]}}},
    };
    return themes;
}

// Outline of the sack: a tied neck at the top and a round belly.
void sackPath(cairo_t* cr) {
    const double x = kBagX, top = kBagTop + 62, bottom = kBagBottom, w = kBagW;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.2, top);
    cairo_curve_to(cr, x - w * 0.55, top + 70, x - w * 0.58, bottom - 40, x - w * 0.45, bottom - 8);
    cairo_curve_to(cr, x - w * 0.3, bottom + 4, x + w * 0.3, bottom + 4, x + w * 0.45, bottom - 8);
    cairo_curve_to(cr, x + w * 0.58, bottom - 40, x + w * 0.55, top + 70, x + w * 0.2, top);
    cairo_close_path(cr);
}

// The ruffled top above the tie.
void ruffle(cairo_t* cr, Rgba c) {
    const double x = kBagX, y = kBagTop + 62;
    cairo_new_path(cr);
    cairo_move_to(cr, x - 50, y);
    cairo_curve_to(cr, x - 105, y - 40, x - 85, y - 62, x - 60, y - 52);
    cairo_curve_to(cr, x - 45, y - 70, x - 20, y - 66, x - 12, y - 54);
    cairo_curve_to(cr, x, y - 72, x + 25, y - 68, x + 22, y - 52);
    cairo_curve_to(cr, x + 45, y - 66, x + 80, y - 62, x + 62, y - 48);
    cairo_curve_to(cr, x + 95, y - 52, x + 100, y - 30, x + 50, y);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 70, 0, y);
    Rgba a = draw::shade(c, 0.3), b = draw::shade(c, -0.15);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::setColor(cr, draw::shade(c, -0.6));
    cairo_stroke(cr);
}

void drawBag(cairo_t* cr, int bag) {
    const BagTheme& t = bagThemes()[static_cast<size_t>(bag)];
    // Ground mound under the bag, in the group's ground colour.
    cairo_save(cr);
    cairo_translate(cr, kBagX, kBagBottom + 8);
    cairo_scale(cr, 200, 30);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, t.ground);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, draw::shade(t.ground, -0.4));
    cairo_stroke(cr);

    ruffle(cr, t.sack);
    // Body with a drop shadow, gradient lit from the top left, dark edge and gloss.
    cairo_save(cr);
    cairo_translate(cr, 6, 8);
    sackPath(cr);
    draw::setColor(cr, palette::kShadow);
    cairo_fill(cr);
    cairo_restore(cr);
    sackPath(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kBagX - 70, kBagTop + 170, 30, kBagX, kBagTop + 260, 260);
    Rgba a = draw::shade(t.sack, 0.4), b = draw::shade(t.sack, -0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 6);
    draw::setColor(cr, draw::shade(t.sack, -0.6));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, kBagX - 75, kBagTop + 170);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 28, 60);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    draw::setColor(cr, Rgba{1, 1, 1, 0.3});
    cairo_fill(cr);

    // The tie with a bow.
    const double ty = kBagTop + 64;
    draw::roundedRect(cr, kBagX - 62, ty - 12, 124, 24, 12);
    draw::setColor(cr, t.ribbon);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, draw::shade(t.ribbon, -0.6));
    cairo_stroke(cr);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, kBagX, ty);
        cairo_curve_to(cr, kBagX + s * 30, ty - 40, kBagX + s * 62, ty - 22, kBagX + s * 48,
                       ty + 4);
        cairo_curve_to(cr, kBagX + s * 40, ty + 18, kBagX + s * 18, ty + 8, kBagX, ty);
        draw::setColor(cr, draw::shade(t.ribbon, 0.15));
        cairo_fill_preserve(cr);
        draw::setColor(cr, draw::shade(t.ribbon, -0.6));
        cairo_stroke(cr);
    }
    cairo_arc(cr, kBagX, ty, 11, 0, 2 * M_PI);
    draw::setColor(cr, t.ribbon);
    cairo_fill_preserve(cr);
    draw::setColor(cr, draw::shade(t.ribbon, -0.6));
    cairo_stroke(cr);

    // Emblem: the group number on a white disc.
    const double ey = kBagTop + 215;
    cairo_arc(cr, kBagX, ey, 70, 0, 2 * M_PI);
    draw::setColor(cr, Rgba{1, 1, 1, 0.92});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    draw::setColor(cr, draw::shade(t.sack, -0.5));
    cairo_stroke(cr);
    draw::outlineText(cr, std::to_string(bag + 1), kBagX, ey, 92, t.sack, draw::shade(t.sack, -0.6),
                      5);
    // The levels it holds on a ribbon across the belly, the group's name under it.
    const double ry = kBagTop + 305;
    art::titleRibbon(cr, kBagX, ry, 320, 58, t.ribbon,
                     format("LEVEL %d-%d", bag * 20 + 1, bag * 20 + 20), 30);
    draw::outlineText(cr, t.name, kBagX, ry + 48, 22, draw::shade(t.sack, 0.75),
                      draw::shade(t.sack, -0.6), 3);
}

// [SECTION] Level grid

// One level button is laid out around the canvas centre; the code puts each cell where it
// belongs and places the stars and lock by their distance to this button.
constexpr double kCellX = 640, kCellY = 360, kCellW = 124, kCellH = 104;

void drawLevelCell(cairo_t* cr) {
    const Rgba face = palette::kButtonOrange;
    draw::panel(cr, kCellX - kCellW / 2, kCellY - kCellH / 2, kCellW, kCellH + 6, 26,
                draw::shade(face, 0.3), draw::shade(face, -0.15), draw::shade(face, -0.6), 5);
}

void drawCellStars(cairo_t* cr, int stars) {
    const double y = kCellY + kCellH / 2 - 6;
    for (int i = 0; i < 3; ++i) {
        double x = kCellX + (i - 1) * 34, dy = i == 1 ? -5 : 0;
        art::rewardStar(cr, x, y + dy, 17, i < stars);
    }
}

void drawCellLock(cairo_t* cr) {
    // Covers the face, where an open level shows its number.
    const Rgba stone = draw::hex(0x8b8f99);
    draw::roundedRect(cr, kCellX - kCellW / 2 + 5, kCellY - kCellH / 2 + 5, kCellW - 10, kCellH - 6,
                      22);
    draw::setColor(cr, draw::Rgba{stone.r, stone.g, stone.b, 0.85});
    cairo_fill(cr);
    art::padlock(cr, kCellX, kCellY - 36, 50, 66);
}

}  // namespace

void registerLevelBagPictures(PictureRegistry& registry) {
    art::registerDailyRewardPictures(registry);

    const auto& themes = bagThemes();
    for (int b = 0; b < 10; ++b) {
        registry.addScreenPicture(format("p4-%02d.png1", b + 1), "p4",
                                  [b](cairo_t* cr) { drawBag(cr, b); });
        const auto& pieces = themes[static_cast<size_t>(b)].pieces;
        for (size_t d = 0; d < pieces.size(); ++d) {
            const Piece piece = pieces[d];
            registry.addScreenPicture(format("p4-%02d-%02d.png1", b + 1, static_cast<int>(d) + 1),
                                      "p4", [piece](cairo_t* cr) {
                                          art::drawDecoration(cr, piece.kind, piece.x, piece.baseY,
                                                              piece.height, piece.colour);
                                      });
        }
    }
    // The lock of a closed bag hangs from its top edge (the game swings it from there).
    registry.addFreePicture("p4-11.png", "p4", 92, 112,
                            [](cairo_t* cr) { art::padlock(cr, 46, 3, 84, 106); });

    registry.addScreenPicture("p5-01.png1", "p5", drawLevelCell);
    registry.addScreenPicture("p5-02.png1", "p5", drawCellLock);
    for (int stars = 0; stars <= 3; ++stars) {
        registry.addScreenPicture(format("p5-%02d.png1", stars + 3), "p5",
                                  [stars](cairo_t* cr) { drawCellStars(cr, stars); });
    }
}

}  // namespace pack

// Countdown digits, the pointing hand, the clock-stop notice and the celebration jumpers.
// All but the notice are free pictures that the round places and animates itself; the notice
// "p6-12.png1" is laid out on the screen canvas where it rests while the clock stands still.

#include "art/RoundExtras.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "art/CandyShapes.h"

namespace pack {
namespace {

using draw::Rgba;
namespace palette = draw::palette;

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// [SECTION] Countdown

// Big cartoon text: drop shadow, thick ink outline, white rim, a vertical gradient from `top`
// to `bottom` and a gloss band over its upper half. Centred on (cx, cy).
void popText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgba top,
             Rgba bottom) {
    cairo_save(cr);
    draw::selectBoldFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    const double o = size * 0.075;

    cairo_move_to(cr, x + o * 0.5, y + o * 0.9);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, o * 2.2);
    draw::setColor(cr, Rgba{0, 0, 0, 0.3});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);

    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_width(cr, o * 2.2);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, o * 1.0);
    draw::setColor(cr, palette::kWhite);
    cairo_stroke_preserve(cr);
    const double y0 = cy - ext.height / 2, y1 = cy + ext.height / 2;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(fill, 0, top);
    addStop(fill, 1, bottom);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - ext.width, y0, ext.width * 2, ext.height * 0.45);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, y0, 0, y0 + ext.height * 0.45);
    addStop(shine, 0, Rgba{1, 1, 1, 0.6});
    addStop(shine, 1, Rgba{1, 1, 1, 0.1});
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

struct CountdownStep {
    const char* name;
    const char* text;
    Rgba top, bottom;
};
constexpr int kCountdownHeight = 200;
constexpr double kCountdownFont = 170;
const CountdownStep kCountdown[4] = {
    {"p17-01.png", "3", draw::hex(0xffb0a0), draw::hex(0xe8322a)},
    {"p17-02.png", "2", draw::hex(0xffe38a), draw::hex(0xff8a00)},
    {"p17-03.png", "1", draw::hex(0xc4f59a), draw::hex(0x35a82a)},
    {"p17-04.png", "GO!", draw::hex(0xb5ecff), draw::hex(0x2a7fe0)},
};

// Canvas width that holds popText's text with its outline and shadow and nothing more.
int popTextWidth(const char* text, double size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    draw::selectBoldFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return static_cast<int>(std::ceil(ext.width + 2 * 0.13 * size));
}

// [SECTION] Pointer

// A white glove pointing up and to the left, its hand and cuff coming in diagonally from the
// lower right. Its fingertip sits near the top edge, about a quarter of the way in from the left,
// so that it touches the target both when the code anchors the picture at its top centre (the
// round's tips) and at its top-left corner (the daily reward, the advance button). The glove is
// kept small and slanted so that, anchored on a daily tile, it leaves the tile's amount and its
// "DAY" label below and left of the fingertip in view.
constexpr int kPointerWidth = 108;
constexpr int kPointerHeight = 124;

void gloveStroke(cairo_t* cr, Rgba fill) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4.5);
    draw::setColor(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, fill);
    cairo_fill(cr);
}

void drawPointer(cairo_t* cr) {
    const Rgba glove = draw::hex(0xfdfcf8), shadowSide = draw::hex(0xd9dde6);
    cairo_save(cr);
    cairo_translate(cr, 30, 5);
    cairo_rotate(cr, -0.72);
    cairo_scale(cr, 0.66, 0.66);
    // Shadow under the whole hand.
    cairo_save(cr);
    cairo_translate(cr, 4, 5);
    draw::roundedRect(cr, -12, 0, 24, 70, 12);
    draw::roundedRect(cr, -14, 44, 60, 60, 18);
    draw::setColor(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_restore(cr);
    // Cuff.
    draw::roundedRect(cr, -8, 96, 54, 20, 7);
    gloveStroke(cr, palette::kButtonBlue);
    // Back of the hand with the folded fingers.
    draw::roundedRect(cr, -14, 44, 60, 58, 18);
    gloveStroke(cr, glove);
    for (int k = 0; k < 3; ++k) {
        draw::roundedRect(cr, 8 + k * 13, 44, 15, 26, 7.5);
        gloveStroke(cr, k == 2 ? shadowSide : glove);
    }
    // Index finger.
    draw::roundedRect(cr, -12, 0, 24, 72, 12);
    gloveStroke(cr, glove);
    cairo_set_line_width(cr, 2.5);
    draw::setColor(cr, shade(palette::kInk, 0.45));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -5, 30);
    cairo_line_to(cr, 5, 30);
    cairo_stroke(cr);
    // Thumb across the palm.
    cairo_save(cr);
    cairo_translate(cr, -6, 78);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 20, 11);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    gloveStroke(cr, glove);
    // Three glove stitches.
    cairo_set_line_width(cr, 2.2);
    draw::setColor(cr, shade(palette::kInk, 0.5));
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 14 + k * 10, 84);
        cairo_line_to(cr, 14 + k * 10, 92);
    }
    cairo_stroke(cr);
    // Shine on the finger.
    draw::roundedRect(cr, -7, 5, 5, 22, 2.5);
    draw::setColor(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
    cairo_restore(cr);
}

// [SECTION] Clock-stop notice

// A sign on a short post, planted beside the road on the left: the round swings it about the
// foot of its post (its bottom centre), so the board stays in view while the clock is stopped.
constexpr double kNoticeX = 320, kNoticeFootY = 472;
constexpr double kNoticeW = 280, kNoticeH = 104, kNoticePost = 38;

void drawClockStopNotice(cairo_t* cr) {
    const double x = kNoticeX - kNoticeW / 2, y = kNoticeFootY - kNoticePost - kNoticeH;
    // The post, then the board on it.
    draw::roundedRect(cr, kNoticeX - 9, y + kNoticeH - 12, 18, kNoticePost + 12, 5);
    draw::setColor(cr, draw::hex(0x8a5a2b));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    draw::setColor(cr, palette::kInk);
    cairo_stroke(cr);
    draw::panel(cr, x, y, kNoticeW, kNoticeH, 28, draw::hex(0xbdeeff), draw::hex(0x3a9be0),
                draw::hex(0x1d4f86), 6);
    // Stopwatch with a pause mark, at the left.
    const double cx = x + 56, cy = y + kNoticeH / 2, r = 33;
    draw::roundedRect(cr, cx - 8, cy - r - 12, 16, 13, 4);
    draw::setColor(cr, palette::kInk);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 5, 0, 2 * M_PI);
    draw::setColor(cr, palette::kWhite);
    cairo_fill(cr);
    draw::roundedRect(cr, cx - 11, cy - 13, 8, 26, 3);
    draw::roundedRect(cr, cx + 3, cy - 13, 8, 26, 3);
    draw::setColor(cr, palette::kButtonRed);
    cairo_fill(cr);
    const double textX = x + 182;
    draw::outlineText(cr, "TIME", textX, cy - 20, 36, palette::kWhite, draw::hex(0x1d4f86), 4);
    draw::outlineText(cr, "STOP!", textX, cy + 21, 36, palette::kGold, draw::hex(0x1d4f86), 4);
}

// [SECTION] Celebration jumpers

// A happy candy with a face, arms up and feet, one per candy colour and shape.
constexpr int kJumperWidth = 140;
constexpr int kJumperHeight = 136;

// How far below its centre each body reaches, in radii, so that every body stands on its feet.
constexpr double kBodyBottom[art::kCandyColours] = {0.9, 0.78, 0.73, 0.87, 0.92, 1.0, 0.8, 0.96};

void drawJumper(cairo_t* cr, int colour) {
    const double r = 50, feetY = kJumperHeight - 12.0;
    const double cx = kJumperWidth / 2.0, cy = feetY - 3 - kBodyBottom[colour] * r;
    const Rgba base = palette::kCandy[colour];
    const Rgba dark = draw::shade(base, -0.62);
    cairo_save(cr);
    // Feet, the bottom edge of the canvas being the ground.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 21, feetY);
        cairo_scale(cr, 17, 9);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 3.5);
        draw::setColor(cr, palette::kInk);
        cairo_stroke_preserve(cr);
        draw::setColor(cr, draw::shade(base, -0.35));
        cairo_fill(cr);
    }
    // Arms waving up.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * r * 0.7, cy + 8);
        cairo_curve_to(cr, cx + side * (r + 10), cy, cx + side * (r + 14), cy - 22,
                       cx + side * (r + 8), cy - 38);
        cairo_set_line_width(cr, 11);
        draw::setColor(cr, palette::kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 6);
        draw::setColor(cr, draw::shade(base, -0.2));
        cairo_stroke(cr);
        cairo_arc(cr, cx + side * (r + 8), cy - 40, 6.5, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3);
        draw::setColor(cr, palette::kInk);
        cairo_stroke_preserve(cr);
        draw::setColor(cr, palette::kWhite);
        cairo_fill(cr);
    }
    art::glossyCandyBody(cr, colour, cx, cy, r);
    // Face: eyes, cheeks and a wide smile, a little below the centre so that it fits every shape.
    const double fy = cy + 6;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 13;
        cairo_save(cr);
        cairo_translate(cr, ex, fy - 6);
        cairo_scale(cr, 6.5, 8.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        draw::setColor(cr, palette::kInk);
        cairo_fill(cr);
        cairo_arc(cr, ex - 2, fy - 9, 2.5, 0, 2 * M_PI);
        draw::setColor(cr, palette::kWhite);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + side * 25, fy + 6);
        cairo_scale(cr, 7, 4.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        draw::setColor(cr, Rgba{1, 0.35, 0.45, 0.55});
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 11, fy + 6);
    cairo_curve_to(cr, cx - 8, fy + 19, cx + 8, fy + 19, cx + 11, fy + 6);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    draw::setColor(cr, dark);
    cairo_stroke_preserve(cr);
    draw::setColor(cr, draw::hex(0x8a1f2c));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void registerRoundExtraPictures(PictureRegistry& registry) {
    for (const CountdownStep& step : kCountdown) {
        const int width = popTextWidth(step.text, kCountdownFont);
        registry.addFreePicture(step.name, "p17", width, kCountdownHeight,
                                [&step, width](cairo_t* cr) {
                                    popText(cr, step.text, width / 2.0, kCountdownHeight / 2.0,
                                            kCountdownFont, step.top, step.bottom);
                                });
    }
    // The pointer has a sheet of its own: the daily reward shows it without the round's pictures.
    registry.addFreePicture("p17-06.png", "p17-2", kPointerWidth, kPointerHeight, drawPointer);
    registry.addScreenPicture("p6-12.png1", "p17", drawClockStopNotice);
    for (int n = 1; n <= 8; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "p36-%02d.png", n);
        registry.addFreePicture(name, "p36", kJumperWidth, kJumperHeight,
                                [n](cairo_t* cr) { drawJumper(cr, n - 1); });
    }
}

}  // namespace pack

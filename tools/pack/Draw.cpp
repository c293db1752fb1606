/*
 * Draws the shared shapes, text and sky of the pictures onto a cairo context given by the caller.
 * roundedRect and star only add to the current path; the painting helpers build on them, fill or
 * stroke, and put the graphics state back. Text goes through selectBoldFont, which fetches one
 * face kept for the whole process. cairo_save does not cover the current path, so call the
 * painting helpers with no path pending, or it is painted along with theirs.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FontFile.h"

namespace pack::draw {
namespace {

// The one bold face every picture uses, loaded on first use and kept for the process.
class BoldFace {
public:
    static cairo_font_face_t* get() {
        static BoldFace face;
        return face.face_;
    }

private:
    BoldFace() {
        std::string file = findFontFile("DejaVu Sans:bold");
        // The tests run in order, so FreeType is not started without a file name. On failure the
        // process ends here, and callers of get() need no null check.
        if (file.empty() || FT_Init_FreeType(&library_) != 0 ||
            FT_New_Face(library_, file.c_str(), 0, &ftFace_) != 0) {
            std::fprintf(stderr, "pack: DejaVu Sans Bold not found (fonts-dejavu-core)\n");
            std::exit(1);
        }
        face_ = cairo_ft_font_face_create_for_ft_face(ftFace_, 0);
    }
    ~BoldFace() {
        // Release in reverse order of creation: the cairo face refers to ftFace_, which belongs to
        // library_.
        cairo_font_face_destroy(face_);
        FT_Done_Face(ftFace_);
        FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    FT_Face ftFace_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
};

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

}  // namespace

// Moves each channel the given part of the way to 1 or to 0 and leaves alpha alone. For a channel
// of 0.6, amount 0.25 gives 0.6 + 0.4 * 0.25 = 0.7, and -0.25 gives 0.6 * 0.75 = 0.45. Amounts
// from -1 to 1 keep channels in range.
Rgba shade(Rgba c, double amount) {
    auto mix = [amount](double v) {
        return amount >= 0 ? v + (1.0 - v) * amount : v * (1.0 + amount);
    };
    return Rgba{mix(c.r), mix(c.g), mix(c.b), c.a};
}

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A 100 x 30 box with radius 20 gets 15, so opposite corners cannot overlap. The outer max
    // turns a negative size or radius into square corners.
    double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. Between the corners that same joining line forms the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Starts straight up, since y grows downwards, and alternates tips and notches. Five
        // points give ten corners, 36 degrees apart.
        double a = -M_PI / 2 + i * M_PI / points;
        double px = cx + r * std::cos(a);
        double py = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double radius, double strength) {
    cairo_save(cr);
    // The highlight spans 6% to 48% of the height, so it ends just before the gradient does at
    // 50%.
    roundedRect(cr, x + w * 0.06, y + h * 0.06, w * 0.88, h * 0.42, radius * 0.8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    addStop(p, 0, Rgba{1, 1, 1, strength});
    addStop(p, 1, Rgba{1, 1, 1, 0.02});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba top,
           Rgba bottom, Rgba edge, double borderWidth) {
    cairo_save(cr);
    // The body is shortened by the drop and the shadow moved down by it, so both stay inside h. At
    // 200 x 100 the drop is 4: the body covers 0 to 96 and the shadow 4 to 100.
    double drop = std::max(2.0, std::min(w, h) * 0.04);
    roundedRect(cr, x, y + drop, w, h - drop, radius);
    setColor(cr, palette::kShadow);
    cairo_fill(cr);

    double bw = borderWidth;
    // Inset by half the border because the stroke is centred on this path. A border of 6 is drawn
    // along a path 3 inside the edge and so covers 0 to 6, not spilling out of the box.
    roundedRect(cr, x + bw / 2, y + bw / 2, w - bw, h - drop - bw, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (bw > 0) {
        setColor(cr, edge);
        cairo_set_line_width(cr, bw);
        cairo_stroke(cr);
    } else {
        // The fill above kept the path. Drop it when there is no border, or gloss would add its
        // own shape to it and whiten the whole body.
        cairo_new_path(cr);
    }
    gloss(cr, x + bw, y + bw, w - 2 * bw, h - drop - 2 * bw, radius, 0.35);
    cairo_restore(cr);
}

void button(cairo_t* cr, double x, double y, double w, double h, Rgba color) {
    double r = std::min(w, h) * 0.3;
    panel(cr, x, y, w, h, r, shade(color, 0.25), shade(color, -0.25), shade(color, -0.55),
          std::max(2.0, std::min(w, h) * 0.06));
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, c);
    // Same colour with zero alpha, so only the opacity falls towards the rim.
    addStop(p, 1, Rgba{c.r, c.g, c.b, 0});
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // A darker disc set slightly lower shows as the coin's thickness. It reaches 1.08 r below the
    // centre, so leave room for that under the coin.
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColor(cr, shade(palette::kCoin, -0.45));
    cairo_fill(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    addStop(p, 0, shade(palette::kGold, 0.5));
    addStop(p, 1, palette::kCoin);
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, r * 0.1);
    setColor(cr, shade(palette::kCoin, -0.3));
    // The ring covers 0.63 r to 0.73 r, clear of the star's tips at 0.42 r.
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
    cairo_stroke(cr);
    star(cr, cx, cy, r * 0.42, r * 0.18);
    setColor(cr, shade(palette::kCoin, -0.3));
    cairo_fill(cr);
    cairo_restore(cr);
}

void diamond(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    const double top = cy - r * 0.7, girdle = cy - r * 0.25, bottom = cy + r * 0.9;
    cairo_move_to(cr, cx - r * 0.5, top);
    cairo_line_to(cr, cx + r * 0.5, top);
    cairo_line_to(cr, cx + r, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx - r, girdle);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, top, cx + r, bottom);
    addStop(p, 0, shade(palette::kDiamond, 0.6));
    addStop(p, 1, shade(palette::kDiamond, -0.3));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, shade(palette::kDiamond, -0.6));
    cairo_stroke(cr);
    // Facets.
    cairo_set_line_width(cr, std::max(1.0, r * 0.05));
    setColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_move_to(cr, cx - r, girdle);
    cairo_line_to(cr, cx + r, girdle);
    // One open line makes the inner cuts: from the left top corner through the girdle to the
    // bottom tip, and back up to the right top corner.
    cairo_move_to(cr, cx - r * 0.5, top);
    cairo_line_to(cr, cx - r * 0.2, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, cx + r * 0.2, girdle);
    cairo_line_to(cr, cx + r * 0.5, top);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void selectBoldFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, BoldFace::get());
    cairo_set_font_size(cr, size);
    // Hinting depends on the font options; fix them so every machine draws the same pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, advances stay fractional and shapes scale evenly, so a width measured at
    // one size grows in proportion at another. Code that needs whole pixels must round for itself.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const std::string& text, double size) {
    cairo_save(cr);
    selectBoldFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // This is the pen advance, not the inked width: trailing spaces count, and an outline does
    // not.
    return ext.x_advance;
}

void outlineText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgba fill,
                 Rgba outline, double outlineWidth, Align align) {
    cairo_save(cr);
    selectBoldFont(cr, size);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x;
    if (align == Align::Center)
        left = x - ext.x_advance / 2;
    if (align == Align::Right)
        left = x - ext.x_advance;
    // Centre the cap height on y, so text sits in the middle of a button whatever its letters.
    double baseline = y + (fext.ascent - fext.descent) / 2 - size * 0.05;
    // With ascent 30, descent 8 and size 32, the baseline lies 11 - 1.6 = 9.4 below y.
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Half of the stroke falls inside the letters and is covered by the fill, which leaves
        // outlineWidth visible outside. The fill must therefore come last.
        cairo_set_line_width(cr, outlineWidth * 2);
        setColor(cr, outline);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace pack::draw

namespace pack::draw {
namespace {

// A soft cloud made of overlapping puffs, its flat base at y; width w.
void cloud(cairo_t* cr, double x, double y, double w) {
    // Each puff is a centre x, centre y and radius as fractions of w; a negative y lies above the
    // given y.
    const double puffs[][3] = {
        {0.18, -0.02, 0.17}, {0.38, -0.16, 0.23}, {0.62, -0.12, 0.2}, {0.82, -0.01, 0.15}};
    // Shade below, then the lit body, then a highlight to the top left.
    const Rgba layers[] = {hex(0xbfe3f5, 0.9), hex(0xffffff, 0.95)};
    for (int layer = 0; layer < 2; ++layer) {
        double dy = layer == 0 ? w * 0.03 : 0;
        setColor(cr, layers[layer]);
        for (const auto& p : puffs) {
            // All puffs and the base go into one path and are filled once. The colours are
            // slightly transparent, so separate fills would show a seam wherever two shapes
            // overlap.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + p[0] * w, y + p[1] * w + dy, p[2] * w, 0, 2 * M_PI);
        }
        roundedRect(cr, x + w * 0.05, y - w * 0.1 + dy, w * 0.9, w * 0.14, w * 0.07);
        cairo_fill(cr);
    }
}

// A band of hills: a smooth curve through the given heights (fractions of h), filled to the
// bottom with a vertical gradient.
void hills(cairo_t* cr, int w, int h, const double* heights, int count, Rgba top, Rgba bottom) {
    cairo_move_to(cr, 0, h);
    // Needs at least two heights, since the width is divided into count - 1 steps.
    double step = static_cast<double>(w) / (count - 1);
    cairo_line_to(cr, 0, heights[0] * h);
    for (int i = 1; i < count; ++i) {
        double x0 = (i - 1) * step, x1 = i * step;
        double y0 = heights[i - 1] * h, y1 = heights[i] * h;
        // Both control points sit midway between the two heights, each level with its own end. The
        // curve is flat at every given point, so neighbouring pieces join without a kink, and it
        // never rises above the higher end.
        cairo_curve_to(cr, x0 + step / 2, y0, x1 - step / 2, y1, x1, y1);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The highest point has the smallest y. Starting the gradient there gives the crest the full
    // top colour.
    double minY = h;
    for (int i = 0; i < count; ++i)
        minY = std::min(minY, heights[i] * h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, minY, 0, h);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void skyBackground(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(sky, 0, hex(0x4fb8f0));
    addStop(sky, 0.65, palette::kSky);
    addStop(sky, 1, hex(0xd4f1ff));
    cairo_set_source(cr, sky);
    // Paints the whole clip area; w and h only set how the gradient is spread.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // Sunlight from the top left.
    glow(cr, w * 0.08, h * 0.02, w * 0.45, hex(0xfffbe0, 0.75));

    // Cloud positions are in 1280 x 720 units. At 640 x 720 sx is 0.5 and sy is 1, so clouds
    // become narrower but not lower. The hills take real pixels and must be drawn after the scale
    // is undone.
    const double sx = w / 1280.0, sy = h / 720.0;
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    cloud(cr, 70, 150, 230);
    cloud(cr, 420, 95, 170);
    cloud(cr, 760, 175, 250);
    cloud(cr, 1090, 110, 160);
    cloud(cr, 250, 330, 140);
    cloud(cr, 980, 350, 120);
    cairo_restore(cr);

    const double far[] = {0.70, 0.64, 0.69, 0.62, 0.67, 0.63, 0.70};
    hills(cr, w, h, far, 7, hex(0x9edc7a), hex(0x6cc04a));
    const double near[] = {0.80, 0.86, 0.78, 0.84, 0.77, 0.85, 0.80, 0.78};
    // Drawn last to cover the foot of the far band. The far crest stays at or above 0.70 h and
    // this one at or below 0.77 h, so a strip of far hills shows across the full width.
    hills(cr, w, h, near, 8, hex(0x7fd05a), hex(0x3f9a32));
    cairo_restore(cr);
}

}  // namespace pack::draw

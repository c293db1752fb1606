/*
 * Lays out and draws characters 32 to 126 on one page, then writes the page and a text table of
 * their boxes. A first pass measures each glyph and assigns its box, because the page height is
 * known only once the last row is placed. A second pass draws into those same boxes, so both
 * passes must select the same font and size. The table and the picture share one stem and go out
 * through the ResourceWriter.
 */
#include "BitmapFontWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Draw.h"
#include "PngEncoder.h"

namespace pack {
namespace {

struct Glyph {
    int code = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    double originX = 0, originY = 0;  // pen position inside the glyph's box
};

}  // namespace

void writeBitmapFont(int pixelSize, ResourceWriter& out) {
    const double outline = std::max(2.0, pixelSize * 0.07);
    // The extra pixel leaves room for antialiased edges: size 32 gives outline 2.24, rounded up to
    // 3, and so pad 4.
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    const int pageWidth = pixelSize <= 32 ? 512 : pixelSize <= 64 ? 1024 : 2048;

    // Measure on a scratch surface.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    draw::selectBoldFont(cr, pixelSize);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    const int base = static_cast<int>(std::ceil(fext.ascent)) + pad;
    const int lineHeight = static_cast<int>(std::ceil(fext.ascent + fext.descent)) + 2 * pad;

    std::vector<Glyph> glyphs;
    int penX = 1, penY = 1, rowHeight = 0;
    for (int code = 32; code <= 126; ++code) {
        char text[2] = {static_cast<char>(code), 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text, &ext);
        Glyph g;
        g.code = code;
        g.xadvance = static_cast<int>(std::lround(ext.x_advance));
        // The space has an advance but no ink, so it keeps a zero-sized box and takes no room on
        // the page. The drawing loop skips it by that zero width.
        if (code == ' ') {
            glyphs.push_back(g);
            continue;
        }
        // The box takes the ink out to whole pixels and adds pad on each side. With pad 4,
        // x_bearing 2.3 and width 17.1, left is -2, the right edge is 20 + 4 = 24, and g.width is
        // 26.
        const int left = static_cast<int>(std::floor(ext.x_bearing)) - pad;
        const int top =
            static_cast<int>(std::floor(ext.y_bearing)) - pad;  // above the baseline: < 0
        g.width = static_cast<int>(std::ceil(ext.x_bearing + ext.width)) + pad - left;
        g.height = static_cast<int>(std::ceil(ext.y_bearing + ext.height)) + pad - top;
        g.xoffset = left;
        g.yoffset = base + top;
        g.originX = -left;
        g.originY = -top;
        // Start a new row when the box and one free column after it would not fit. Boxes sit two
        // pixels apart, so smooth scaling is less likely to pick up a neighbour.
        if (penX + g.width + 1 > pageWidth) {
            penX = 1;
            penY += rowHeight + 2;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + 2;
        rowHeight = std::max(rowHeight, g.height);
        glyphs.push_back(g);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    const int pageHeight = penY + rowHeight + 1;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
    cr = cairo_create(page);
    draw::selectBoldFont(cr, pixelSize);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Glyph& g : glyphs) {
        if (g.width == 0)
            continue;
        char text[2] = {static_cast<char>(g.code), 0};
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.width, g.height);
        cairo_clip(cr);
        cairo_move_to(cr, g.x + g.originX, g.y + g.originY);
        cairo_text_path(cr, text);
        // A stroke is centred on its path, so twice the outline width puts the wanted width
        // outside the letter. The white fill comes second and covers the inner half.
        cairo_set_line_width(cr, outline * 2);
        draw::setColor(cr, draw::hex(0x2a160a));
        cairo_stroke_preserve(cr);
        draw::setColor(cr, draw::palette::kWhite);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);

    const std::string stem = "j-" + std::to_string(pixelSize);
    char line[512];
    std::string fnt;
    std::snprintf(line, sizeof line,
                  "info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" unicode=1 "
                  "stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%d\n",
                  pixelSize, pad - 1);
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageWidth, pageHeight);
    fnt += line;
    fnt += "page id=0 file=\"" + stem + ".png\"\n";
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                      "page=0 chnl=15\n",
                      g.code, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance);
        fnt += line;
    }
    out.write("fonts/" + stem + ".fnt", fnt);
    out.write("fonts/" + stem + ".png", encodePng(fromSurface(page)));
    cairo_surface_destroy(page);
}

}  // namespace pack

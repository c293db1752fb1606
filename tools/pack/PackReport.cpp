/*
 * Two reports about a finished pack, one as text and one as a picture. The text report joins three
 * tables: each picture name the game asks for is turned into a frame key, the key leads to a
 * sheet, and the sheet leads to a page whose size gives the bytes. The contact sheet skips those
 * tables and paints the trimmed pixels of the drawn pictures onto one grid. Both only read the
 * pack result, so they can run in either order.
 */
#include "PackReport.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Draw.h"
#include "GameAssetNames.h"

namespace pack {

std::string textureMemoryReport(const PackResult& packed) {
    // Keyed by the plist name because the sheet names taken from frameSheet are looked up here.
    // The pointers refer into packed.pages.
    std::map<std::string, const SheetPage*> pageOf;
    for (const SheetPage& p : packed.pages)
        pageOf[p.plist] = &p;

    std::map<std::string, std::set<std::string>> sheetsOfScreen;
    std::set<std::string> missing;
    for (const GameAssetName& n : gameAssetNames()) {
        if (!isPictureName(n.name))
            continue;
        std::string key = n.name;
        // "p7-01.png1" becomes "p7-01.png", the form used as frame key. A name that is just
        // ".png1" stays as it is.
        if (key.size() > 5 && key.compare(key.size() - 5, 5, ".png1") == 0)
            key.pop_back();
        auto it = packed.frameSheet.find(key);
        if (it == packed.frameSheet.end()) {
            missing.insert(n.name);
            continue;
        }
        std::stringstream screens(n.screens);
        std::string screen;
        // The set counts a sheet once per screen, however many of its pictures that screen uses.
        // Blanks around a comma would become part of the screen name.
        while (std::getline(screens, screen, ','))
            sheetsOfScreen[screen].insert(it->second);
    }

    std::ostringstream out;
    out << "texture pages (RGBA4444, 2 bytes a pixel):\n";
    for (const SheetPage& p : packed.pages) {
        char line[256];
        // A 2048 x 2048 page gives 2048 * 2048 * 2 / 1048576 = 8.00 MB.
        std::snprintf(line, sizeof line, "  %-24s %4d x %4d  %7.2f MB\n", p.texture.c_str(),
                      p.width, p.height,
                      p.width * static_cast<double>(p.height) * 2 / (1024.0 * 1024.0));
        out << line;
    }
    out << "texture memory by screen:\n";
    for (const auto& [screen, sheets] : sheetsOfScreen) {
        double bytes = 0;
        for (const std::string& s : sheets) {
            // operator[] yields null for a sheet without a page, so such a sheet adds no bytes.
            const SheetPage* p = pageOf[s];
            if (p)
                bytes += static_cast<double>(p->width) * p->height * 2;
        }
        char line[256];
        std::snprintf(line, sizeof line, "  %-8s %3zu sheets %7.2f MB\n", screen.c_str(),
                      sheets.size(), bytes / (1024.0 * 1024.0));
        out << line;
    }
    if (!missing.empty()) {
        out << "pictures the game names that the pack lacks: " << missing.size() << "\n";
    }
    std::fputs(out.str().c_str(), stdout);
    return out.str();
}

bool writeContactSheet(const PackResult& packed, const std::string& file) {
    const int cellW = 180, cellH = 150, thumbH = 120, columns = 12;
    const int count = static_cast<int>(packed.pictures.size());
    // Rounds up: 13 pictures give (13 + 11) / 12 = 2 rows. The minimum of 1 keeps the image height
    // above zero for an empty pack.
    const int rows = std::max(1, (count + columns - 1) / columns);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellW, rows * cellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        const DrawnPicture& d = packed.pictures[static_cast<size_t>(i)];
        const double x = (i % columns) * cellW, y = (i / columns) * cellH;
        // Checkerboard, so transparency shows.
        for (int cy = 0; cy < thumbH; cy += 10) {
            for (int cx = 0; cx < cellW - 8; cx += 10) {
                bool dark = ((cx + cy) / 10) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.55 : 0.7, dark ? 0.55 : 0.7, dark ? 0.58 : 0.73);
                // The last column is cut to fit: at cx = 170 only 172 - 170 = 2 pixels remain.
                cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, std::min(10, cellW - 8 - cx),
                                std::min(10, thumbH - cy));
                cairo_fill(cr);
            }
        }
        const RgbaImage& img = d.trimmed;
        cairo_surface_t* pic =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
        // Cairo needs a flush before its pixels are written directly and a mark_dirty afterwards,
        // or it may draw stale data.
        cairo_surface_flush(pic);
        unsigned char* data = cairo_image_surface_get_data(pic);
        const int stride = cairo_image_surface_get_stride(pic);
        for (int py = 0; py < img.height; ++py) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * stride);
            for (int px = 0; px < img.width; ++px) {
                const uint8_t* p = &img.pixels[(static_cast<size_t>(py) * img.width + px) * 4];
                uint32_t a = p[3];
                // Cairo wants premultiplied colour: 200 at alpha 128 becomes (200 * 128 + 127) /
                // 255 = 100.
                row[px] = (a << 24) | ((p[0] * a + 127) / 255) << 16 |
                          ((p[1] * a + 127) / 255) << 8 | ((p[2] * a + 127) / 255);
            }
        }
        cairo_surface_mark_dirty(pic);
        // Pictures shrink but never grow: 1280 x 720 gets min(1, 172 / 1280, 120 / 720), about
        // 0.134.
        const double scale =
            std::min({1.0, (cellW - 8.0) / img.width, static_cast<double>(thumbH) / img.height});
        cairo_save(cr);
        cairo_translate(cr, x + 4 + (cellW - 8 - img.width * scale) / 2,
                        y + 4 + (thumbH - img.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_paint(cr);
        // Drops the translation and scale, so that the label below is placed in grid coordinates.
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        draw::outlineText(cr, d.picture->name, x + cellW / 2.0, y + thumbH + 15, 13,
                          draw::palette::kWhite, draw::hex(0x000000), 0, draw::Align::Center);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace pack

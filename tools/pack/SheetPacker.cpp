/*
 * Turns registered pictures into texture pages with property lists that tell where each frame
 * lies. Each picture is drawn once with Cairo and cut to its visible pixels. The pictures of a
 * sheet are then sorted tall-first, fitted onto pages by a skyline packer, and copied, dithered
 * and encoded as PNG. Pictures without a sheet skip the packing and become files of their own. A
 * shared PackResult collects the drawn pictures, the pages and a map from frame key to the file
 * that holds it, and a last check reads that map once it is complete.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Dither4444.h"
#include "PlistWriter.h"

namespace pack {
namespace {

constexpr int kMaxPage = 2048;
// The gap is added to a frame's width and height when it is placed, so it counts against the page:
// 2046 pixels is the longest side that still fits in 2048.
constexpr int kPadding = 2;  // transparent gap between frames, so filtering never bleeds

// Ends the whole tool, so callers need no error path; files already written stay in the folder.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "pack: %s\n", message.c_str());
    std::exit(1);
}

DrawnPicture drawPicture(const Picture& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    picture.draw(cr);
    // A Cairo context keeps its first error and ignores later drawing, so one check after draw()
    // also covers a surface that could not be created.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        fail("picture \"" + picture.name + "\": cairo error " +
             cairo_status_to_string(cairo_status(cr)));
    }
    cairo_destroy(cr);
    // Cairo may hold back drawing; the flush must come before the pixels are read directly.
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Inclusive bounds that start inside out: the first visible pixel sets all four, and right
    // stays -1 if there is none.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so reading
            // whole words works on either byte order. Even an alpha of 1 counts as visible.
            if ((row[x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // This comes before the stand-alone case below, so an empty picture fails there too.
    if (right < 0) {
        cairo_surface_destroy(surface);
        fail("picture \"" + picture.name + "\" has no visible pixel");
    }
    DrawnPicture drawn;
    drawn.picture = &picture;
    if (picture.sheet.empty()) {
        // Stand-alone files keep their whole canvas: the game sizes them from the file.
        left = 0, top = 0, right = picture.width - 1, bottom = picture.height - 1;
    }
    drawn.trimX = left;
    drawn.trimY = top;
    drawn.trimmed = fromSurface(surface, left, top, right - left + 1, bottom - top + 1);
    cairo_surface_destroy(surface);
    return drawn;
}

// Bottom-left skyline packing: good enough for a few hundred rectangles and simple to trust.
class Skyline {
public:
    // The skyline starts as one flat segment at height 0 across the full width.
    Skyline(int width, int height) : width_(width), height_(height) {
        segments_.push_back({0, 0, width});
    }

    // Places a w x h rectangle; false when it does not fit.
    bool place(int w, int h, int* outX, int* outY) {
        int bestIndex = -1, bestTop = 0, bestX = 0, bestY = 0;
        for (size_t i = 0; i < segments_.size(); ++i) {
            int x = segments_[i].x;
            // Segments are sorted by x, so once one starts too far right, all later ones do too.
            if (x + w > width_)
                break;
            // The rectangle rests on the highest segment beneath it. With segments {0,50,100} and
            // {100,0,156}, a 120 x 30 rectangle gets y = 50 at x = 0 but y = 0 at x = 100; the
            // tops are 80 and 30, so the second place wins.
            int y = 0;
            int covered = 0;
            for (size_t j = i; j < segments_.size() && covered < w; ++j) {
                y = std::max(y, segments_[j].y);
                covered = segments_[j].x + segments_[j].width - x;
            }
            if (y + h > height_)
                continue;
            if (bestIndex < 0 || y + h < bestTop || (y + h == bestTop && x < bestX)) {
                bestIndex = static_cast<int>(i);
                bestTop = y + h;
                bestX = x;
                bestY = y;
            }
        }
        if (bestIndex < 0)
            return false;
        insert(bestX, bestY + h, w);
        *outX = bestX;
        *outY = bestY;
        return true;
    }

private:
    // One flat stretch of the skyline: from x over width, everything above row y counts as taken.
    // y grows down the page from its top row.
    struct Segment {
        int x, y, width;
    };

    // Replaces the skyline over [x, x + w) with a segment at y. Segments that stick out on either
    // side keep their outer parts: placing 100 x 50 on an empty 256 page leaves {0,50,100} and
    // {100,0,156}.
    void insert(int x, int y, int w) {
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            int end = s.x + s.width;
            if (end <= x || s.x >= x + w) {
                next.push_back(s);
                continue;
            }
            if (s.x < x)
                next.push_back({s.x, s.y, x - s.x});
            if (end > x + w)
                next.push_back({x + w, s.y, end - (x + w)});
        }
        next.push_back({x, y, w});
        std::sort(next.begin(), next.end(),
                  [](const Segment& a, const Segment& b) { return a.x < b.x; });
        segments_.clear();
        for (const Segment& s : next) {
            // The segments cover the page width without holes or overlaps, so neighbours in the
            // list touch and equal heights can be joined by adding widths.
            if (!segments_.empty() && segments_.back().y == s.y) {
                segments_.back().width += s.width;
            } else {
                segments_.push_back(s);
            }
        }
    }

    int width_, height_;
    std::vector<Segment> segments_;
};

// Where a frame's top left corner goes on its page; its padding lies to the right and below. The
// picture is not owned.
struct Placement {
    const DrawnPicture* drawn;
    int x, y;
};

// Packs as many of `items` (in order) as fit one page of the given width; returns the
// placements and the used extent.
std::vector<Placement> packPage(const std::vector<const DrawnPicture*>& items, int width,
                                int* usedW, int* usedH) {
    Skyline skyline(width, kMaxPage);
    std::vector<Placement> placed;
    *usedW = 0;
    *usedH = 0;
    for (const DrawnPicture* d : items) {
        int x = 0, y = 0;
        if (!skyline.place(d->trimmed.width + kPadding, d->trimmed.height + kPadding, &x, &y)) {
            // A picture that does not fit is skipped, not the end of the page: smaller ones later
            // in the list may still fill gaps.
            continue;
        }
        placed.push_back({d, x, y});
        *usedW = std::max(*usedW, x + d->trimmed.width);
        *usedH = std::max(*usedH, y + d->trimmed.height);
    }
    return placed;
}

void writeSheet(const std::string& stem, const std::vector<Placement>& placed, int width,
                int height, ResourceWriter& out, PackResult& result) {
    RgbaImage page;
    page.width = width;
    page.height = height;
    page.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    // Sorted by frame key, so the property list does not follow the packing order.
    std::vector<Placement> byKey = placed;
    std::sort(byKey.begin(), byKey.end(), [](const Placement& a, const Placement& b) {
        return PictureRegistry::frameKey(a.drawn->picture->name) <
               PictureRegistry::frameKey(b.drawn->picture->name);
    });

    const std::string plist = stem + ".plist";
    const std::string texture = stem + ".png";
    PlistWriter w;
    w.beginDict();
    w.key("frames");
    w.beginDict();
    for (const Placement& p : byKey) {
        const DrawnPicture& d = *p.drawn;
        const RgbaImage& img = d.trimmed;
        for (int row = 0; row < img.height; ++row) {
            std::memcpy(page.pixels.data() + (static_cast<size_t>(p.y + row) * width + p.x) * 4,
                        img.pixels.data() + static_cast<size_t>(row) * img.width * 4,
                        static_cast<size_t>(img.width) * 4);
        }
        const Picture& pic = *d.picture;
        // Offset of the visible part's centre from the canvas centre, y up.
        double ox = d.trimX + img.width / 2.0 - pic.width / 2.0;
        // Canvas rows count downwards, hence the swapped subtraction. On a 1280 x 720 canvas, a
        // 200 x 60 part at (100, 50) gives ox = 200 - 640 = -540 and oy = 360 - 80 = 280.
        double oy = pic.height / 2.0 - (d.trimY + img.height / 2.0);
        const std::string key = PictureRegistry::frameKey(pic.name);
        w.key(key);
        w.beginDict();
        w.entry("frame", PlistWriter::rect(p.x, p.y, img.width, img.height));
        w.entry("offset", PlistWriter::point(ox, oy));
        w.entryBool("rotated", false);
        w.entry("sourceColorRect", PlistWriter::rect(d.trimX, d.trimY, img.width, img.height));
        w.entry("sourceSize", PlistWriter::point(pic.width, pic.height));
        w.endDict();
        result.frameSheet[key] = plist;
    }
    w.endDict();
    w.key("metadata");
    w.beginDict();
    w.entryInt("format", 2);
    w.entry("realTextureFileName", texture);
    w.entry("size", PlistWriter::point(width, height));
    w.entry("textureFileName", texture);
    w.endDict();
    w.endDict();
    out.write(plist, w.finish());
    // Dithering runs on the assembled page, so the pattern follows page positions; the trimmed
    // pictures kept in the result stay undithered.
    ditherForRgba4444(page.pixels.data(), page.width, page.height);
    out.write(texture, encodePng(page));
    result.pages.push_back({plist, texture, width, height});
}

void packSheet(const std::string& sheet, std::vector<const DrawnPicture*> items,
               ResourceWriter& out, PackResult& result) {
    // Tall pictures first keeps the skyline flat. The name settles equal sizes, because std::sort
    // may otherwise leave them in either order.
    std::sort(items.begin(), items.end(), [](const DrawnPicture* a, const DrawnPicture* b) {
        if (a->trimmed.height != b->trimmed.height)
            return a->trimmed.height > b->trimmed.height;
        if (a->trimmed.width != b->trimmed.width)
            return a->trimmed.width > b->trimmed.width;
        return a->picture->name < b->picture->name;
    });
    int page = 1;
    while (!items.empty()) {
        // The narrowest page width that takes everything left with the least area; else the
        // widest page, as full as it gets, and the rest goes on.
        std::vector<Placement> best;
        int bestW = 0, bestH = 0;
        for (int width : {256, 512, 1024, 2048}) {
            int usedW = 0, usedH = 0;
            std::vector<Placement> placed = packPage(items, width, &usedW, &usedH);
            bool all = placed.size() == items.size();
            bool bestAll = best.size() == items.size() && !best.empty();
            long long area = static_cast<long long>(usedW) * usedH;
            long long bestArea = static_cast<long long>(bestW) * bestH;
            // A page that holds everything beats one that does not; two full ones compare by used
            // area, two partial ones by picture count. If width 256 uses 250 x 900 = 225000 pixels
            // and 512 uses 500 x 400 = 200000, the second wins. Ties keep the narrower width.
            if (best.empty() || (all && !bestAll) || (all && bestAll && area < bestArea) ||
                (!all && !bestAll && placed.size() > best.size())) {
                best = std::move(placed);
                bestW = usedW;
                bestH = usedH;
            }
        }
        if (best.empty())
            fail("sheet \"" + sheet + "\": a picture larger than a page");
        // The first page has the plain sheet name and later ones a number: "p7", then "p7_2".
        std::string stem = page == 1 ? sheet : sheet + "_" + std::to_string(page);
        writeSheet(stem, best, bestW, bestH, out, result);
        std::set<const DrawnPicture*> done;
        for (const Placement& p : best)
            done.insert(p.drawn);
        // At least one picture was placed, so the list shrinks each round and the loop ends.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&done](const DrawnPicture* d) { return done.count(d) > 0; }),
                    items.end());
        ++page;
    }
}

}  // namespace

// The result points to the registry's pictures, so the registry must outlive it and stay
// unchanged.
PackResult packPictures(const PictureRegistry& registry, ResourceWriter& out) {
    PackResult result;
    std::vector<const Picture*> pictures = registry.sorted();
    result.pictures.reserve(pictures.size());
    for (const Picture* p : pictures)
        result.pictures.push_back(drawPicture(*p));

    std::map<std::string, std::vector<const DrawnPicture*>> sheets;
    std::vector<const DrawnPicture*> standalone;
    // Pointers into result.pictures are taken only now that it is full; adding to it later could
    // move the elements and leave them dangling.
    for (const DrawnPicture& d : result.pictures) {
        if (d.picture->sheet.empty()) {
            standalone.push_back(&d);
        } else {
            sheets[d.picture->sheet].push_back(&d);
        }
    }
    for (auto& [sheet, items] : sheets)
        packSheet(sheet, items, out, result);
    for (const DrawnPicture* d : standalone) {
        const std::string& name = d->picture->name;
        // Dithers a copy, because the result keeps the original pixels.
        RgbaImage texture = d->trimmed;
        ditherForRgba4444(texture.pixels.data(), texture.width, texture.height);
        out.write(name, encodePng(texture));
        result.frameSheet[name] = name;
        result.pages.push_back({name, name, d->trimmed.width, d->trimmed.height});
    }
    // Start-up registers every ".png" file as a stand-alone picture; a page or file that shares
    // its name with a frame key would hide that frame.
    for (const SheetPage& page : result.pages) {
        auto it = result.frameSheet.find(page.texture);
        // A stand-alone file maps to itself and passes. A sheet "p7" that holds a frame "p7.png"
        // fails: its page is "p7.png" too, while the map gives "p7.plist" for that key.
        if (it != result.frameSheet.end() && it->second != page.texture) {
            fail("\"" + page.texture + "\" is both a texture page and a frame of " + it->second);
        }
    }
    return result;
}

}  // namespace pack

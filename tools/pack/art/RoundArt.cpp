// The round screen's board, laid out from the road model: the road and its cell markers, the
// scenery, the control strip and the ten level groups.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/Art.h"
#include "art/RoundPictures.h"

namespace pack {
namespace round {

void addStop(cairo_pattern_t* pattern, double at, draw::Rgba color) {
    cairo_pattern_add_color_stop_rgba(pattern, at, color.r, color.g, color.b, color.a);
}

// The same rule the sheet packer trims by (any pixel with alpha above 0 is visible), so the
// centre found here is the position the sheet records.
road::Point visibleCentre(const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, road::kCanvasWidth, road::kCanvasHeight);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int left = road::kCanvasWidth, right = -1, top = road::kCanvasHeight, bottom = -1;
    for (int y = 0; y < road::kCanvasHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < road::kCanvasWidth; ++x) {
            if ((row[x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    cairo_surface_destroy(surface);
    if (right < 0)
        return road::Point{road::kCentreX, road::kCanvasHeight / 2.0};
    return road::Point{(left + right + 1) / 2.0, (top + bottom + 1) / 2.0};
}

}  // namespace round

void registerRoundPictures(PictureRegistry& registry) {
    using namespace round;
    BoardFrame frame;
    frame.roadCentre = visibleCentre([](cairo_t* cr) { drawRoad(cr, false); });
    // The group emblem sits in the middle of the road, so that the group picture, placed by its
    // own design position, stays on the road on every aspect ratio.
    const road::Point emblemAt{frame.roadCentre.x, std::round(frame.roadCentre.y)};
    frame.groupCentre =
        visibleCentre([&emblemAt](cairo_t* cr) { drawGroupEmblem(cr, 1, emblemAt); });
    frame.shift = road::Point{frame.groupCentre.x - frame.roadCentre.x,
                              frame.groupCentre.y - frame.roadCentre.y};
    registerRoadPictures(registry, frame);
    registerSceneryPictures(registry);
    registerControlStripPictures(registry, frame);
    registerLevelGroupPictures(registry, emblemAt);
}

}  // namespace pack

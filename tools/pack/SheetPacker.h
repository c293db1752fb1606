#pragma once

#include <map>
#include <string>
#include <vector>

#include "PictureRegistry.h"
#include "PngEncoder.h"
#include "ResourceWriter.h"

namespace pack {

// A picture after drawing: its visible pixels and where they sat on the canvas.
struct DrawnPicture {
    const Picture* picture = nullptr;
    RgbaImage trimmed;  // the visible pixels
    int trimX = 0;      // top-left of the visible pixels on the canvas (y down)
    int trimY = 0;
};

// One texture page as written.
struct SheetPage {
    std::string plist;    // "p7.plist", or a stand-alone picture's own file name
    std::string texture;  // "p7.png"
    int width = 0;
    int height = 0;
};

struct PackResult {
    std::vector<DrawnPicture> pictures;             // in registry order (sheet, name)
    std::vector<SheetPage> pages;                   // sheets in name order, then stand-alone files
    std::map<std::string, std::string> frameSheet;  // frame key -> plist (or file) holding it
};

// Draws every picture, trims it to its visible pixels and packs the pictures of each sheet
// into PNG pages of at most 2048 x 2048 with a format-2 property list. A sheet that does not
// fit one page continues in "<sheet>_2.plist" and so on. Stand-alone pictures are written
// whole under their own name. Exits the tool on an authoring error (a picture with no
// visible pixel, a frame key that is also a file name).
PackResult packPictures(const PictureRegistry& registry, ResourceWriter& out);

}  // namespace pack

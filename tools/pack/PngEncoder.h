#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pack {

// Straight (not premultiplied) RGBA pixels, row by row from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// PNG bytes of an image: 8-bit RGBA, fixed compression settings and no time or text chunks,
// so that the same pixels always give the same file.
std::string encodePng(const RgbaImage& image);

// The pixels of a Cairo image surface (ARGB32, premultiplied) in the rectangle, un-premultiplied.
RgbaImage fromSurface(cairo_surface_t* surface, int x, int y, int width, int height);
RgbaImage fromSurface(cairo_surface_t* surface);

}  // namespace pack

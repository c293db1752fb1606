/*
 * Converts between Cairo surfaces, plain RGBA pixels and PNG bytes. fromSurface copies a rectangle
 * and undoes Cairo's premultiplied alpha; encodePng feeds such an image row by row to libpng,
 * which appends its output to a string in memory.
 */
#include "PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pack {
namespace {

// The io pointer is the string that encodePng passed to png_set_write_fn.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Given explicitly, because libpng's default flush would treat the io pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

std::string encodePng(const RgbaImage& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        std::fprintf(stderr, "pack: libpng could not start\n");
        std::exit(1);
    }
    // libpng reports errors by jumping back here, so this must come before the calls that can
    // fail.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "pack: libpng failed\n");
        std::exit(1);
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_compression_level(png, 9);
    // Lets libpng choose a filter for each row.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The rectangle must lie inside the surface; it is not checked.
RgbaImage fromSurface(cairo_surface_t* surface, int x0, int y0, int width, int height) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Cairo's stride is in bytes and may exceed width * 4, whereas the output rows are packed
        // without gaps.
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y + y0) * stride);
        uint8_t* out = image.pixels.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            uint32_t argb = row[x + x0];
            unsigned a = argb >> 24;
            unsigned c[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
            for (int k = 0; k < 3; ++k) {
                // Colour 100 at alpha 128 gives (100 * 255 + 64) / 128 = 199. Alpha 0 would divide
                // by zero, so it yields black, and the cap covers a colour above its alpha.
                out[x * 4 + k] =
                    a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (c[k] * 255 + a / 2) / a));
            }
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

RgbaImage fromSurface(cairo_surface_t* surface) {
    return fromSurface(surface, 0, 0, cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface));
}

}  // namespace pack

#include "engine/render/FrameRows.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// A pixel read as a 32-bit word holds its first byte lowest (the targets we build for are
// little-endian): BGRA to RGBA swaps the lowest and the third byte.
inline uint32_t swapRedBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

inline uint32_t load(const unsigned char* at) {
    uint32_t p;
    std::memcpy(&p, at, 4);
    return p;
}

inline void store(unsigned char* at, uint32_t p) {
    std::memcpy(at, &p, 4);
}

}  // namespace

void normalizeFrameRows(unsigned char* pixels, int width, int height,
                        const FrameRowsLayout& layout) {
    if (!pixels || width <= 0 || height <= 0) {
        return;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    if (!layout.bgra) {
        if (!layout.bottomRowFirst) {
            return;
        }
        std::vector<unsigned char> row(stride);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            unsigned char* a = pixels + stride * static_cast<size_t>(top);
            unsigned char* b = pixels + stride * static_cast<size_t>(bottom);
            std::memcpy(row.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, row.data(), stride);
        }
        return;
    }
    if (!layout.bottomRowFirst) {
        for (size_t i = 0, n = stride * static_cast<size_t>(height); i < n; i += 4) {
            store(pixels + i, swapRedBlue(load(pixels + i)));
        }
        return;
    }
    // Rows change places pairwise and every pixel is swapped on the way; the middle row of
    // an odd height is its own partner and is swapped once.
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
        unsigned char* a = pixels + stride * static_cast<size_t>(top);
        unsigned char* b = pixels + stride * static_cast<size_t>(bottom);
        if (a == b) {
            for (size_t i = 0; i < stride; i += 4) {
                store(a + i, swapRedBlue(load(a + i)));
            }
            break;
        }
        for (size_t i = 0; i < stride; i += 4) {
            const uint32_t upper = load(a + i);
            store(a + i, swapRedBlue(load(b + i)));
            store(b + i, swapRedBlue(upper));
        }
    }
}

// Two channels are summed at once in 16-bit lanes of a 32-bit word (four bytes sum to at most
// 1020), so a whole frame halves in a fraction of the time a channel-by-channel loop takes.
PixelBytes halveFrameRows(const unsigned char* pixels, int width, int height,
                          const FrameRowsLayout& layout) {
    const int w = width / 2;
    const int h = height / 2;
    if (!pixels || w <= 0 || h <= 0) {
        return PixelBytes();
    }
    constexpr uint32_t kLanes = 0x00FF00FFu;
    constexpr uint32_t kHalfUp = 0x00020002u;
    const size_t stride = static_cast<size_t>(width) * 4;
    // Row r from the top, wherever the layout keeps it.
    auto row = [&](int r) {
        const int stored = layout.bottomRowFirst ? height - 1 - r : r;
        return pixels + static_cast<size_t>(stored) * stride;
    };
    PixelBytes out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* upper = row(2 * y);
        const unsigned char* lower = row(2 * y + 1);
        unsigned char* dst = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(x) * 8;
            const uint32_t p0 = load(upper + at), p1 = load(upper + at + 4);
            const uint32_t p2 = load(lower + at), p3 = load(lower + at + 4);
            // Bytes 0 and 2 (red and blue, in either order), then bytes 1 and 3.
            uint32_t even = (p0 & kLanes) + (p1 & kLanes) + (p2 & kLanes) + (p3 & kLanes) + kHalfUp;
            const uint32_t odd = ((p0 >> 8) & kLanes) + ((p1 >> 8) & kLanes) +
                                 ((p2 >> 8) & kLanes) + ((p3 >> 8) & kLanes) + kHalfUp;
            even = (even >> 2) & kLanes;
            if (layout.bgra) {
                even = (even >> 16) | (even << 16);
            }
            store(dst + static_cast<size_t>(x) * 4, even | (((odd >> 2) & kLanes) << 8));
        }
    }
    return out;
}

}  // namespace engine

#include "engine/render/FrameRows.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/VectorLanes.h"

namespace engine {
namespace {

// A pixel read as a 32-bit word holds its first byte lowest (the targets we build for are
// little-endian): BGRA to RGBA swaps the lowest and the third byte. For one word or a vector
// of them.
template <typename Words>
inline Words swapRedBlue(Words p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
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
            storeLanes(pixels + i, swapRedBlue(loadLanes<uint32_t>(pixels + i)));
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
                storeLanes(a + i, swapRedBlue(loadLanes<uint32_t>(a + i)));
            }
            break;
        }
        for (size_t i = 0; i < stride; i += 4) {
            const uint32_t upper = loadLanes<uint32_t>(a + i);
            storeLanes(a + i, swapRedBlue(loadLanes<uint32_t>(b + i)));
            storeLanes(b + i, swapRedBlue(upper));
        }
    }
}

namespace {

// The channels of two of the four pixels (the first two, or the last two), 16 bits each.
inline U16x8 widenFirst(const U32x4& pixels) {
    const U8x16 bytes = asLanes<U8x16>(pixels);
    const U8x8 half = __builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7);
    return __builtin_convertvector(half, U16x8);
}
inline U16x8 widenLast(const U32x4& pixels) {
    const U8x16 bytes = asLanes<U8x16>(pixels);
    const U8x8 half = __builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15);
    return __builtin_convertvector(half, U16x8);
}

// One output row from the two input rows it covers. Four output pixels at a time: the even and
// odd pixels of each row are split apart (32-bit lanes), widened to 16 bits a channel, summed,
// rounded and narrowed back; the rest one at a time with the same arithmetic.
template <bool kBgra>
void halveRow(const unsigned char* upper, const unsigned char* lower, int w, unsigned char* dst) {
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const size_t at = static_cast<size_t>(x) * 8;
        const U32x4 u0 = loadLanes<U32x4>(upper + at), u1 = loadLanes<U32x4>(upper + at + 16);
        const U32x4 l0 = loadLanes<U32x4>(lower + at), l1 = loadLanes<U32x4>(lower + at + 16);
        const U32x4 evenUpper = __builtin_shufflevector(u0, u1, 0, 2, 4, 6);
        const U32x4 oddUpper = __builtin_shufflevector(u0, u1, 1, 3, 5, 7);
        const U32x4 evenLower = __builtin_shufflevector(l0, l1, 0, 2, 4, 6);
        const U32x4 oddLower = __builtin_shufflevector(l0, l1, 1, 3, 5, 7);
        const U16x8 first = widenFirst(evenUpper) + widenFirst(oddUpper) + widenFirst(evenLower) +
                            widenFirst(oddLower);
        const U16x8 last =
            widenLast(evenUpper) + widenLast(oddUpper) + widenLast(evenLower) + widenLast(oddLower);
        const U8x8 firstMeans = __builtin_convertvector((first + 2) >> 2, U8x8);
        const U8x8 lastMeans = __builtin_convertvector((last + 2) >> 2, U8x8);
        const U32x4 out = asLanes<U32x4>(__builtin_shufflevector(
            firstMeans, lastMeans, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        storeLanes(dst + static_cast<size_t>(x) * 4, kBgra ? swapRedBlue(out) : out);
    }
    for (; x < w; ++x) {
        const size_t at = static_cast<size_t>(x) * 8;
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const int sum = upper[at + c] + upper[at + 4 + c] + lower[at + c] + lower[at + 4 + c];
            out |= static_cast<uint32_t>((sum + 2) >> 2) << (8 * c);
        }
        storeLanes(dst + static_cast<size_t>(x) * 4, kBgra ? swapRedBlue(out) : out);
    }
}

}  // namespace

void halveFrameRows(const unsigned char* pixels, int width, int height,
                    const FrameRowsLayout& layout, unsigned char* out) {
    const int w = width / 2;
    const int h = height / 2;
    if (!pixels || !out || w <= 0 || h <= 0) {
        return;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // Row r from the top, wherever the layout keeps it.
    auto row = [&](int r) {
        const int stored = layout.bottomRowFirst ? height - 1 - r : r;
        return pixels + static_cast<size_t>(stored) * stride;
    };
    for (int y = 0; y < h; ++y) {
        unsigned char* dst = out + static_cast<size_t>(y) * w * 4;
        if (layout.bgra) {
            halveRow<true>(row(2 * y), row(2 * y + 1), w, dst);
        } else {
            halveRow<false>(row(2 * y), row(2 * y + 1), w, dst);
        }
    }
}

}  // namespace engine

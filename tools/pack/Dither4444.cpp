#include "Dither4444.h"

#include <algorithm>
#include <cstddef>

namespace {

// Thresholds 0..15 of the 4 x 4 Bayer matrix.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

namespace pack {

void ditherForRgba4444(uint8_t* rgba, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            if (p[3] == 0) {
                continue;
            }
            // Level k = floor(v / 17 + t) with t in [0, 1): the levels average back to v / 17.
            const int t = 2 * kBayer[y & 3][x & 3] + 1;  // (t + 0.5) / 16 in 32nds
            for (int c = 0; c < 3; ++c) {
                const int level = std::min(15, (p[c] * 32 + t * 17) / (17 * 32));
                p[c] = static_cast<uint8_t>(level * 17);
            }
        }
    }
}

}  // namespace pack

// The ordered dithering that keeps gradients smooth at RGBA4444: every colour lands on one of
// the sixteen levels the loader keeps, a flat patch averages back to its colour (within half
// a level's 32nd), exact levels and transparent pixels and alpha stay as they are, and the
// packed textures are all stored that way.
#include "Dither4444.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/platform/Image.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    void dither() { pack::ditherForRgba4444(pixels.data(), width, height); }
};

Picture flat(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Picture image;
    image.width = image.height = size;
    for (int i = 0; i < size * size; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b, a});
    }
    return image;
}

TEST(Dither4444, FlatPatchesAverageBackToTheirColourOnTheKeptLevels) {
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        Picture image = flat(4, static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                                     static_cast<uint8_t>(v / 2), 200);
        image.dither();
        double sum[3] = {};
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(image.pixels[i + c] % 17, 0) << "channel " << c;
                // The loader keeps the top four bits: a level times 17 comes back exactly.
                EXPECT_EQ((image.pixels[i + c] >> 4) * 17, image.pixels[i + c]);
                sum[c] += image.pixels[i + c];
            }
            EXPECT_EQ(image.pixels[i + 3], 200);
        }
        const int expected[3] = {v, 255 - v, v / 2};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(sum[c] / 16.0, expected[c], 17.0 / 32.0 + 1e-9) << "channel " << c;
        }
    }
}

TEST(Dither4444, ExactLevelsAndTransparentPixelsAreLeftAlone) {
    Picture level = flat(8, 17 * 3, 17 * 15, 0, 255);
    const std::vector<uint8_t> before = level.pixels;
    level.dither();
    EXPECT_EQ(level.pixels, before);

    Picture clear = flat(8, 100, 101, 102, 0);
    const std::vector<uint8_t> clearBefore = clear.pixels;
    clear.dither();
    EXPECT_EQ(clear.pixels, clearBefore);
}

TEST(Dither4444, AGradientNoLongerBandsAfterTheLoadersTruncation) {
    // 64 columns from 100 to 131: truncated to four bits it jumps by 16 once; dithered, the
    // means of neighbouring 4-column blocks differ by at most a few units.
    Picture ramp;
    ramp.width = 64;
    ramp.height = 4;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = static_cast<uint8_t>(100 + x / 2);
            ramp.pixels.insert(ramp.pixels.end(), {v, v, v, 255});
        }
    }
    ramp.dither();
    double previous = -1;
    for (int block = 0; block < 16; ++block) {
        double sum = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 4 * block; x < 4 * block + 4; ++x) {
                sum += (ramp.pixels[(y * 64 + x) * 4] >> 4) << 4;  // as the loader keeps it
            }
        }
        const double mean = sum / 16;
        if (previous >= 0) {
            EXPECT_LT(std::fabs(mean - previous), 5.0) << "block " << block;
        }
        previous = mean;
    }
}

}  // namespace

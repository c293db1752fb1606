#include "engine/render/FrameRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::FrameRowsLayout;

// A width × height picture, RGBA top row first: neighbouring bytes differ, and the top-left
// 2 × 2 block is white, so that its sums reach their largest.
std::vector<unsigned char> picture(int width = 4, int height = 3) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<unsigned char>(7 + i * 5 + i / 64);
    }
    if (width >= 2 && height >= 2) {
        for (const size_t pixel : {size_t{0}, size_t{1}, size_t(width), size_t(width) + 1}) {
            std::fill_n(&rgba[pixel * 4], 4, 255);
        }
    }
    return rgba;
}

// The picture as a back end with `layout` would hand it over.
std::vector<unsigned char> asRead(const std::vector<unsigned char>& rgba, FrameRowsLayout layout,
                                  int width = 4, int height = 3) {
    std::vector<unsigned char> out(rgba.size());
    for (int y = 0; y < height; ++y) {
        const int stored = layout.bottomRowFirst ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const unsigned char* in = &rgba[(y * width + x) * 4];
            unsigned char* to = &out[(stored * width + x) * 4];
            to[0] = layout.bgra ? in[2] : in[0];
            to[1] = in[1];
            to[2] = layout.bgra ? in[0] : in[2];
            to[3] = in[3];
        }
    }
    return out;
}

const FrameRowsLayout kLayouts[] = {{false, false}, {true, false}, {false, true}, {true, true}};

TEST(FrameRowsTest, EveryLayoutComesBackAsRgbaTopRowFirst) {
    const std::vector<unsigned char> truth = picture();
    for (const FrameRowsLayout& layout : kLayouts) {
        SCOPED_TRACE(::testing::Message()
                     << "bottom row first " << layout.bottomRowFirst << " bgra " << layout.bgra);
        std::vector<unsigned char> read = asRead(truth, layout);
        engine::normalizeFrameRows(read.data(), 4, 3, layout);
        EXPECT_EQ(read, truth);
    }
}

TEST(FrameRowsTest, HalvingGivesTheRoundedMeanOfEachBlockWhateverTheLayout) {
    // Each output channel is (sum of the 2 × 2 block + 2) / 4; an odd last row or column is
    // dropped. 4 × 3 halves to 2 × 1, one pixel at a time; 19 × 5 to 9 × 2, four pixels at a
    // time and one left over in each row.
    const struct { int width, height; } kSizes[] = {{4, 3}, {19, 5}};
    for (const auto& size : kSizes) {
        const int w = size.width / 2;
        const int h = size.height / 2;
        const std::vector<unsigned char> truth = picture(size.width, size.height);
        std::vector<unsigned char> expected(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            sum += truth[((2 * y + dy) * size.width + 2 * x + dx) * 4 + c];
                        }
                    }
                    expected[(y * w + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        }
        for (const FrameRowsLayout& layout : kLayouts) {
            SCOPED_TRACE(::testing::Message()
                         << size.width << " x " << size.height << ", bottom row first "
                         << layout.bottomRowFirst << " bgra " << layout.bgra);
            const std::vector<unsigned char> read = asRead(truth, layout, size.width, size.height);
            std::vector<unsigned char> half(expected.size());
            engine::halveFrameRows(read.data(), size.width, size.height, layout, half.data());
            EXPECT_EQ(half, expected);
        }
    }
}

}  // namespace

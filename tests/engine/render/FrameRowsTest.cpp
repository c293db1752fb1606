#include "engine/render/FrameRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FrameRowsLayout;

// A 4 × 3 picture, RGBA top row first: every byte different.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> rgba(4 * 3 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<unsigned char>(7 + i * 5);
    }
    return rgba;
}

// The picture as a back end with `layout` would hand it over.
std::vector<unsigned char> asRead(const std::vector<unsigned char>& rgba, FrameRowsLayout layout) {
    std::vector<unsigned char> out(rgba.size());
    for (int y = 0; y < 3; ++y) {
        const int stored = layout.bottomRowFirst ? 2 - y : y;
        for (int x = 0; x < 4; ++x) {
            const unsigned char* in = &rgba[(y * 4 + x) * 4];
            unsigned char* to = &out[(stored * 4 + x) * 4];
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

TEST(FrameRowsTest, HalvingReadsTheTopRowsWhateverTheLayout) {
    // 4 × 3 halves to 2 × 1 from the top two rows: each channel (sum of four + 2) / 4.
    const std::vector<unsigned char> truth = picture();
    std::vector<unsigned char> expected(2 * 4);
    for (int x = 0; x < 2; ++x) {
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    sum += truth[(dy * 4 + 2 * x + dx) * 4 + c];
                }
            }
            expected[x * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
        }
    }
    for (const FrameRowsLayout& layout : kLayouts) {
        SCOPED_TRACE(::testing::Message()
                     << "bottom row first " << layout.bottomRowFirst << " bgra " << layout.bgra);
        const std::vector<unsigned char> read = asRead(truth, layout);
        const engine::PixelBytes half = engine::halveFrameRows(read.data(), 4, 3, layout);
        ASSERT_EQ(half.size(), expected.size());
        EXPECT_EQ(std::vector<unsigned char>(half.data(), half.data() + half.size()), expected);
    }
}

}  // namespace

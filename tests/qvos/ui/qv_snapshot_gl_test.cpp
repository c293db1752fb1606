// Screen snapshots read back from GLES2 in a headless EGL context: image sizes at full and
// half resolution, the rounding of the 2 × 2 average, the top-left pixel first, and the saved
// files read back from disk. The sprite form runs on the null renderer.

#include "qvos/ui/qv_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_file.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_screen.h"
#include "tests/engine/render/GLTestSupport.h"
#include "tests/qvos/ui/UiTestSupport.h"

namespace {

using engine::Color4B;
using engine::rendertest::GLHarness;

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const engine::Image& image, int x, int yFromTop) {
    const unsigned char* p =
        image.getData() + (static_cast<size_t>(yFromTop) * image.getWidth() + x) * 4;
    return Rgb{p[0], p[1], p[2]};
}

// A frame of `width` × `height` pixels (design points equal pixels) on black; dot() puts one
// pixel of a colour at (x, y) counted from the top-left corner.
class SnapshotGLTest : public ::testing::Test {
protected:
    bool open(int width, int height) {
        std::string error;
        gl_ = GLHarness::create(width, height, &error);
        if (!gl_) {
            skipReason_ = error;
            return false;
        }
        height_ = height;
        scene_ = engine::Scene::create();
        scene_->retain();
        scene_->addChild(engine::LayerColor::create(
            Color4B{0, 0, 0, 255}, static_cast<float>(width), static_cast<float>(height)));
        return true;
    }
    void TearDown() override {
        engine::releaseAndNull(scene_);
        gl_.reset();
    }

    void dot(int x, int yFromTop, Color4B colour) {
        engine::LayerColor* pixel = engine::LayerColor::create(colour, 1.f, 1.f);
        pixel->setPosition(static_cast<float>(x), static_cast<float>(height_ - 1 - yFromTop));
        scene_->addChild(pixel);
    }
    void draw() { gl_->harness().runScene(scene_); }

    std::unique_ptr<GLHarness> gl_;
    engine::Scene* scene_ = nullptr;
    int height_ = 0;
    std::string skipReason_;
};

#define OPEN_OR_SKIP(w, h)                                               \
    if (!open(w, h)) {                                                   \
        GTEST_SKIP() << "no headless EGL context here: " << skipReason_; \
    }

TEST_F(SnapshotGLTest, HalfSizeDropsAnOddLastRowAndColumn) {
    struct Case {
        int width, height;
        bool half;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {64, 48, false, 64, 48},     {64, 48, true, 32, 24},      {65, 49, true, 32, 24},
        {1280, 720, true, 640, 360}, {1281, 721, true, 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " half " << c.half);
        OPEN_OR_SKIP(c.width, c.height);
        draw();
        engine::Image* image = qv_snapShootImage(c.half, false);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), c.expectedWidth);
        EXPECT_EQ(image->getHeight(), c.expectedHeight);
        TearDown();
    }
}

// Each output pixel is (sum of its 2 × 2 block + 2) / 4 per channel: neither the floor nor
// the nearest value of the true mean in the cases below.
TEST_F(SnapshotGLTest, HalfSizeAveragesBlocksWithIntegerRounding) {
    OPEN_OR_SKIP(16, 8);
    struct Block {
        int reds[4];  // top-left, top-right, bottom-left, bottom-right
        int expected;
    };
    const Block blocks[] = {
        {{0, 0, 1, 1}, 1},       // mean 0.5
        {{0, 0, 0, 1}, 0},       // mean 0.25
        {{0, 1, 1, 1}, 1},       // mean 0.75
        {{2, 1, 0, 0}, 1},       // mean 0.75
        {{255, 0, 0, 0}, 64},    // mean 63.75
        {{10, 10, 10, 11}, 10},  // mean 10.25
    };
    // The blocks along the top row of blocks, in red and in blue (the two lie in different
    // bytes of a pixel and must round alike); the first also carries green, to find the
    // top-left corner.
    for (int i = 0; i < 6; ++i) {
        const unsigned char green = i == 0 ? 255 : 0;
        for (int k = 0; k < 4; ++k) {
            const auto red = static_cast<unsigned char>(blocks[i].reds[k]);
            dot(2 * i + k % 2, k / 2, Color4B{red, green, red, 255});
        }
    }
    draw();

    engine::Image* full = qv_snapShootImage(false, false);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(pixelAt(*full, 0, 0).g, 255) << "the top-left pixel comes first";
    EXPECT_EQ(pixelAt(*full, 0, 7).g, 0);

    engine::Image* half = qv_snapShootImage(true, false);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->getWidth(), 8);
    ASSERT_EQ(half->getHeight(), 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pixelAt(*half, i, 0).r, blocks[i].expected) << "block " << i;
        EXPECT_EQ(pixelAt(*half, i, 0).b, blocks[i].expected) << "block " << i;
    }
    EXPECT_EQ(pixelAt(*half, 0, 0).g, 255);
    EXPECT_EQ(pixelAt(*half, 0, 3).g, 0) << "the bottom-left block is black";
}

// A frame taller than the bands it is read in, with an odd last row: every row from the top
// has its own red (its index), so each halved row must read the rounded mean of the two rows
// above it, (2 * 2j + 2 * (2j + 1) + 2) / 4 = 2j + 1, whichever band it came from.
TEST_F(SnapshotGLTest, HalfSizeRowsComeFromTheirOwnRowsOfTheFrame) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 149;
    OPEN_OR_SKIP(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        engine::LayerColor* row = engine::LayerColor::create(
            Color4B{static_cast<unsigned char>(y), 0, 0, 255}, static_cast<float>(kWidth), 1.f);
        row->setPosition(0.f, static_cast<float>(kHeight - 1 - y));
        scene_->addChild(row);
    }
    draw();
    engine::Image* half = qv_snapShootImage(true, false);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->getHeight(), kHeight / 2);
    for (int j = 0; j < half->getHeight(); ++j) {
        for (const int x : {0, half->getWidth() - 1}) {
            EXPECT_EQ(pixelAt(*half, x, j).r, 2 * j + 1) << "row " << j << ", column " << x;
        }
    }
}

// Red, green and blue keep their places through the halving, whatever byte order the frame
// is read in.
TEST_F(SnapshotGLTest, HalfSizeKeepsEachChannelInItsPlace) {
    OPEN_OR_SKIP(8, 6);
    const Color4B colours[] = {{200, 0, 40, 255}, {0, 120, 0, 255}, {10, 20, 250, 255}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            dot(2 * i + k % 2, 2 + k / 2, colours[i]);  // the middle row of blocks
        }
    }
    draw();
    engine::Image* half = qv_snapShootImage(true, false);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->getHeight(), 3);
    for (int i = 0; i < 3; ++i) {
        const Rgb got = pixelAt(*half, i, 1);
        EXPECT_EQ(got.r, colours[i].r) << "block " << i;
        EXPECT_EQ(got.g, colours[i].g) << "block " << i;
        EXPECT_EQ(got.b, colours[i].b) << "block " << i;
    }
    EXPECT_EQ(pixelAt(*half, 0, 0).r, 0) << "the block above is black";
}

// [SECTION] Saved files

class SnapshotSaveTest : public SnapshotGLTest {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(folder_.path("save") + "/");
        std::filesystem::create_directories(folder_.path("save"));
        qv_fileResetCachedDirs();
    }
    void TearDown() override {
        SnapshotGLTest::TearDown();
        qv_fileResetCachedDirs();
    }

    // A 32 × 16 frame: left half red, right half blue.
    bool drawHalves() {
        if (!open(32, 16)) {
            return false;
        }
        engine::LayerColor* left = engine::LayerColor::create(Color4B{255, 0, 0, 255}, 16, 16);
        engine::LayerColor* right = engine::LayerColor::create(Color4B{0, 0, 255, 255}, 16, 16);
        right->setPosition(16.f, 0.f);
        scene_->addChild(left);
        scene_->addChild(right);
        draw();
        return true;
    }

    // The file exists in the save directory under a time-stamped name with the image size.
    static void expectNamed(const std::string& path, const std::string& size,
                            const std::string& extension) {
        ASSERT_FALSE(path.empty());
        const std::filesystem::path file(path);
        EXPECT_EQ(file.parent_path().string() + "/", qv_fileGetSaveDir());
        const std::regex pattern(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_\d{3}_)" + size + "\\" +
                                 extension);
        EXPECT_TRUE(std::regex_match(file.filename().string(), pattern)) << file.filename();
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }

    ui_test::ScratchFolder folder_;
};

TEST_F(SnapshotSaveTest, PngHoldsTheHalfSizeFrame) {
    if (!drawHalves()) {
        GTEST_SKIP() << "no headless EGL context here: " << skipReason_;
    }
    const std::string path = qv_snapShootAndSavePng(true, false);
    expectNamed(path, "16x8", ".png");

    engine::Image read;
    ASSERT_TRUE(read.initWithImageFile(path));
    ASSERT_EQ(read.getWidth(), 16);
    ASSERT_EQ(read.getHeight(), 8);
    engine::Image* expected = qv_snapShootImage(true, false);
    ASSERT_NE(expected, nullptr);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgb got = pixelAt(read, x, y);
            const Rgb want = pixelAt(*expected, x, y);
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(pixelAt(read, 0, 0).r, 255);
    EXPECT_EQ(pixelAt(read, 15, 7).b, 255);
}

TEST_F(SnapshotSaveTest, JpgHoldsTheFullFrame) {
    if (!drawHalves()) {
        GTEST_SKIP() << "no headless EGL context here: " << skipReason_;
    }
    const std::string path = qv_snapShootAndSaveJpg(false, false);
    expectNamed(path, "32x16", ".jpg");

    engine::Image read;
    ASSERT_TRUE(read.initWithImageFile(path));
    EXPECT_EQ(read.getFileType(), engine::Image::Format::JPG);
    ASSERT_EQ(read.getWidth(), 32);
    ASSERT_EQ(read.getHeight(), 16);
    // Lossy: flat areas away from the edge stay close to their colour.
    const Rgb left = pixelAt(read, 4, 8);
    const Rgb right = pixelAt(read, 27, 8);
    EXPECT_GT(left.r, 230);
    EXPECT_LT(left.b, 25);
    EXPECT_GT(right.b, 230);
    EXPECT_LT(right.r, 25);
}

// [SECTION] Sprite and failures (null renderer)

// No-border fit of 1280 × 720 into a 1000 × 600 frame: scale 600 / 720, so the visible width
// is 1200 points while the half-size picture is 500 pixels wide.
TEST(SnapshotSpriteTest, SpansTheVisibleWidth) {
    engine::testing::EngineHarness harness(engine::Size{1000.f, 600.f},
                                           engine::Size{1280.f, 720.f});
    harness.runScene(engine::Scene::create());
    ASSERT_FLOAT_EQ(qv_vsWidth(), 1200.f);

    QvSprite* sprite = qv_snapShootSprite(true);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 500);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 300);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.4f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.4f);
}

TEST(SnapshotSpriteTest, NothingBeforeTheFirstFrame) {
    engine::testing::EngineHarness harness;
    EXPECT_EQ(qv_snapShootImage(false, false), nullptr);
    EXPECT_EQ(qv_snapShootTexture(true, false), nullptr);
    EXPECT_EQ(qv_snapShootSprite(true), nullptr);
    EXPECT_TRUE(qv_snapShootAndSavePng(false, false).empty());
}

}  // namespace

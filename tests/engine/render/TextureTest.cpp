#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// Restores the process-wide default format whatever a test sets.
struct DefaultFormatGuard {
    // A destructor also runs when a failed ASSERT returns early, so later tests start from
    // RGBA8888 either way.
    ~DefaultFormatGuard() { Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888); }
};

// Picture files written into a fresh folder (removed afterwards).
class TextureFiles {
public:
    TextureFiles() {
        std::string pattern = ::testing::TempDir() + "zorblix-texture-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer rather than a
        // literal. It returns null on failure, and the files then go to the current folder.
        const char* dir = mkdtemp(&pattern[0]);
        dir_ = dir ? std::string(dir) + "/" : "./";
    }
    // The files go first because rmdir removes only an empty folder.
    ~TextureFiles() {
        for (const std::string& path : written_) {
            std::remove(path.c_str());
        }
        rmdir(dir_.c_str());
    }
    std::string write(const std::string& name, int w, int h, unsigned char alpha) {
        // The cast comes before the multiplications so that the size is computed in size_t rather
        // than int.
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 200;
            pixels[i + 1] = 100;
            pixels[i + 2] = 50;
            pixels[i + 3] = alpha;
        }
        Image image;
        image.initWithRawData(pixels.data(), w, h);
        const std::string path = dir_ + name;
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string. A failed save is therefore reported here, and the path is still returned.
        EXPECT_TRUE(image.saveToFile(path, false));
        written_.push_back(path);
        return path;
    }

private:
    std::string dir_;
    std::vector<std::string> written_;
};

// Bits are multiplied in before the division by 8: a 64 × 32 texture at 16 bits gives 64 · 32 · 16
// / 8 = 4096 bytes.
uint64_t cacheBytes(const TextureCache& cache) {
    uint64_t sum = 0;
    for (const auto& entry : cache.getTextures()) {
        const Texture2D* t = entry.second;
        sum += static_cast<uint64_t>(t->getPixelsWide()) * t->getPixelsHigh() *
               t->getBitsPerPixelForFormat() / 8;
    }
    return sum;
}

// The cast is unchecked, so this may be called only while the director's renderer runs on a null
// back end.
NullRenderBackend& nullBackend() {
    return static_cast<NullRenderBackend&>(Director::getInstance().getRenderer().getBackend());
}

TEST(TextureFormat, SixteenBitDefaultHalvesTextureMemory) {
    DefaultFormatGuard guard;
    TextureFiles files;
    const std::string png = files.write("alpha.png", 64, 32, 128);
    const std::string jpg = files.write("opaque.jpg", 48, 16, 255);

    struct Case {
        PixelFormat defaultFormat;
        PixelFormat pngFormat, jpgFormat;
        unsigned pngBits, jpgBits;
    };
    // The order matters: bytes[0] has to be the 32-bit total for the comparison after the loop.
    const Case cases[] = {
        {PixelFormat::RGBA8888, PixelFormat::RGBA8888, PixelFormat::RGBA8888, 32, 32},
        // Opaque pictures go to RGB565 under a 16-bit default: same memory, better colour.
        {PixelFormat::RGBA4444, PixelFormat::RGBA4444, PixelFormat::RGB565, 16, 16},
    };
    uint64_t bytes[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The second case needs a cache without the first case's textures. The paths are the same,
        // so a cached entry would come back in the old format.
        EngineHarness harness;
        Texture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
        TextureCache& cache = *Director::getInstance().getTextureCache();
        Texture2D* a = cache.addImage(png);
        Texture2D* b = cache.addImage(jpg);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getPixelFormat(), c.pngFormat);
        EXPECT_EQ(b->getPixelFormat(), c.jpgFormat);
        EXPECT_EQ(a->getBitsPerPixelForFormat(), c.pngBits);
        EXPECT_EQ(b->getBitsPerPixelForFormat(), c.jpgBits);
        EXPECT_EQ(a->getContentSize(), (Size{64.f, 32.f}));
        EXPECT_TRUE(a->hasPremultipliedAlpha());
        // What reached the back end is the converted format, not 32-bit texels.
        EXPECT_EQ(nullBackend().textures().at(a->getName()).format, c.pngFormat);
        bytes[i] = cacheBytes(cache);
    }
    // 64 · 32 · 4 + 48 · 16 · 4 = 8192 + 3072 = 11264 bytes, and the 16-bit case must come to
    // 5632.
    EXPECT_EQ(bytes[0], 64u * 32 * 4 + 48u * 16 * 4);
    EXPECT_EQ(bytes[1] * 2, bytes[0]);
}

TEST(TextureFormat, ConversionPacksChannelsAsGLReadsThem) {
    const unsigned char rgba[8] = {0x12, 0x34, 0x56, 0x78, 0xff, 0x80, 0x08, 0x00};
    struct Case {
        PixelFormat format;
        PixelBytes expected;  // 16-bit values in native (little-endian) order
        unsigned bits;
    };
    const Case cases[] = {
        // 0x1357 and 0xF800: top four bits of r, g, b, a from high to low.
        {PixelFormat::RGBA4444, {0x57, 0x13, 0x00, 0xf8}, 16},
        // 5-6-5: (0x12>>3)<<11 | (0x34>>2)<<5 | 0x56>>3 = 0x11aa; 0xff,0x80,0x08 -> 0xfc01.
        {PixelFormat::RGB565, {0xaa, 0x11, 0x01, 0xfc}, 16},
        {PixelFormat::RGB888, {0x12, 0x34, 0x56, 0xff, 0x80, 0x08}, 24},
        {PixelFormat::A8, {0x78, 0x00}, 8},
        {PixelFormat::RGBA8888, {0x12, 0x34, 0x56, 0x78, 0xff, 0x80, 0x08, 0x00}, 32},
    };
    // Nineteen pixels, each one of the two above in an order that does not repeat every four:
    // converted eight at a time, the last three one by one.
    constexpr size_t kLong = 19;
    auto which = [](size_t i) { return i % 3 == 0 ? size_t{1} : size_t{0}; };
    std::vector<unsigned char> longRgba;
    for (size_t i = 0; i < kLong; ++i) {
        longRgba.insert(longRgba.end(), rgba + which(i) * 4, rgba + which(i) * 4 + 4);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_EQ(Texture2D::convertRGBA8888(rgba, 2, c.format), c.expected);
        EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(c.format), c.bits);
        const size_t texelBytes = c.bits / 8;
        std::vector<unsigned char> longExpected;
        for (size_t i = 0; i < kLong; ++i) {
            const unsigned char* texel = c.expected.data() + which(i) * texelBytes;
            longExpected.insert(longExpected.end(), texel, texel + texelBytes);
        }
        const PixelBytes converted = Texture2D::convertRGBA8888(longRgba.data(), kLong, c.format);
        EXPECT_EQ(std::vector<unsigned char>(converted.data(), converted.data() + converted.size()),
                  longExpected);
    }
}

// Straight alpha becomes premultiplied with every colour (c × a + 127) / 255 and alpha kept:
// every pair of colour and alpha, in red and blue, with green the complement, on a 256 × 256
// picture plus a row of three (the pixels left over after four at a time).
TEST(TextureFormat, StraightAlphaIsPremultipliedRoundingToNearest) {
    for (const int width : {256, 3}) {
        SCOPED_TRACE(width);
        const int height = width == 3 ? 1 : 256;
        std::vector<unsigned char> rgba;
        for (int a = 0; a < height; ++a) {
            for (int c = 0; c < width; ++c) {
                const int alpha = width == 3 ? 200 : a;
                rgba.insert(rgba.end(),
                            {static_cast<unsigned char>(c), static_cast<unsigned char>(255 - c),
                             static_cast<unsigned char>(c), static_cast<unsigned char>(alpha)});
            }
        }
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), width, height, false));
        PixelFormat format;
        bool premultiplied = false;
        const PixelBytes texels =
            Texture2D::texelsForImage(image, PixelFormat::RGBA8888, &format, &premultiplied);
        ASSERT_EQ(format, PixelFormat::RGBA8888);
        EXPECT_TRUE(premultiplied);
        ASSERT_EQ(texels.size(), rgba.size());
        int wrong = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const int a = rgba[i + 3];
            for (int k = 0; k < 3; ++k) {
                wrong += texels[i + k] != (rgba[i + k] * a + 127) / 255;
            }
            wrong += texels[i + 3] != a;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TextureCacheTest, KeysLookupsAndPurges) {
    EngineHarness harness;
    TextureFiles files;
    const std::string one = files.write("one.png", 8, 8, 255);
    const std::string two = files.write("two.png", 4, 4, 255);
    TextureCache& cache = *Director::getInstance().getTextureCache();

    Texture2D* first = cache.addImage(one);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(one), first);  // decoded once
    EXPECT_EQ(cache.getTextureForKey(one), first);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    // A failed load must not leave an entry under its key.
    EXPECT_EQ(cache.getTextureForKey("missing.png"), nullptr);

    Image image;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image.initWithRawData(pixel, 1, 1));
    Texture2D* fromImage = cache.addImage(&image, "snapshot");
    ASSERT_NE(fromImage, nullptr);
    EXPECT_EQ(cache.getTextureForKey("snapshot"), fromImage);

    Texture2D* held = cache.addImage(two);
    held->retain();
    // The three are one.png, the snapshot and two.png; the missing picture added nothing.
    EXPECT_EQ(cache.getTextures().size(), 3u);
    EXPECT_EQ(nullBackend().textures().size(), 3u);

    // This frees the textures behind `first` and `fromImage`, so neither pointer may be used from
    // here on.
    cache.removeUnusedTextures();  // only `held` is used by someone else
    ASSERT_EQ(cache.getTextures().size(), 1u);
    EXPECT_EQ(cache.getTextures().begin()->second, held);
    EXPECT_EQ(nullBackend().textures().size(), 1u);  // freed textures left the back end

    cache.removeAllTextures();
    EXPECT_TRUE(cache.getTextures().empty());
    // The cache has dropped its reference, but the retain() above still keeps the texture and its
    // name valid. The release that follows is the last one and must remove it from the back end.
    EXPECT_EQ(nullBackend().textures().count(held->getName()), 1u);  // still alive, uncached
    held->release();
    EXPECT_TRUE(nullBackend().textures().empty());
}

TEST(TextureRebuild, ContextRecreationBuildsEveryTextureAndProgramAgain) {
    EngineHarness harness;
    TextureFiles files;
    const std::string path = files.write("file.png", 16, 8, 255);
    TextureCache& cache = *Director::getInstance().getTextureCache();
    Texture2D* fromFile = cache.addImage(path);
    Image image;
    const unsigned char pixels[2 * 2 * 4] = {};
    ASSERT_TRUE(image.initWithRawData(pixels, 2, 2));
    // This texture has no file behind its key, so rebuilding it cannot rely on reading a path
    // again.
    Texture2D* fromImage = cache.addImage(&image, "kept");
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromImage, nullptr);
    harness.step();  // loads the standard programs

    // A copy, not a reference: the back end's own map changes when the context is recreated.
    const auto texturesBefore = nullBackend().textures();
    const size_t programsBefore = nullBackend().programCount();
    ASSERT_EQ(texturesBefore.size(), 2u);
    // Without this, the comparison of program counts at the end could pass as 0 == 0.
    ASSERT_GT(programsBefore, 0u);

    Director::getInstance().onContextRecreated();
    EXPECT_EQ(nullBackend().contextRecreations(), 1u);
    ASSERT_EQ(nullBackend().textures().size(), 2u);
    for (const auto& entry : texturesBefore) {
        SCOPED_TRACE(entry.first);
        // Lookup is by the old name, and at() throws if it is absent. Textures must keep their
        // names, since draw states refer to them by name.
        const TextureDesc& after = nullBackend().textures().at(entry.first);
        EXPECT_EQ(after.width, entry.second.width);
        EXPECT_EQ(after.height, entry.second.height);
        EXPECT_EQ(after.format, entry.second.format);
    }
    EXPECT_EQ(nullBackend().programCount(), programsBefore);
}

}  // namespace
}  // namespace engine

/*
 * Checks that pictures are decoded on a worker thread and then reach the texture cache, by the
 * frame's upload budget or at once when asked for. A picture is prefetched, staged once decoded,
 * and leaves the stage when it is taken or uploaded. The tests call finishDecoding, or a take that
 * waits, before they look at results that depend on the worker. The fixture writes the PNG files
 * and sets RGBA4444 as the default alpha format, two bytes a texel, on which the byte counts rest.
 */
#include "engine/render/TexturePrefetcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// PNG files in a fresh folder, removed afterwards; the default format goes back to RGBA8888.
class PrefetchTest : public ::testing::Test {
protected:
    PrefetchTest() {
        std::string pattern = ::testing::TempDir() + "zorblix-prefetch-XXXXXX";
        const char* dir = mkdtemp(&pattern[0]);
        // Copies the name out of pattern, which ends with the constructor. The slash lets file
        // names be appended directly; if no folder could be made, the files go to the working
        // directory.
        dir_ = dir ? std::string(dir) + "/" : "./";
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    }
    ~PrefetchTest() override {
        // The default is static and would otherwise carry over into later tests in the same
        // process.
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
        for (const std::string& path : written_) {
            std::remove(path.c_str());
        }
        rmdir(dir_.c_str());
    }
    // Returns the full path, which is also the key the cache is asked with.
    std::string write(const std::string& name, int w, int h,
                      const std::vector<unsigned char>& rgba = {}) {
        std::vector<unsigned char> pixels = rgba;
        // Pads a short or empty rgba with 160 in all channels and cuts a long one to w × h pixels.
        pixels.resize(static_cast<size_t>(w) * h * 4, 160);
        Image image;
        image.initWithRawData(pixels.data(), w, h);
        const std::string path = dir_ + name;
        EXPECT_TRUE(image.saveToFile(path, false));
        written_.push_back(path);
        return path;
    }
    TextureCache& cache() { return *Director::getInstance().getTextureCache(); }
    // Looks at finished textures only; a picture that is staged or partly uploaded does not count.
    bool cached(const std::string& path) { return cache().getTextures().count(path) > 0; }

    // Declared first and so destroyed last: the director is reset after the destructor body has
    // removed the files.
    EngineHarness harness_;
    std::string dir_;
    std::vector<std::string> written_;
};

TEST_F(PrefetchTest, DecodesOffTheMainThreadIntoTheTexelsTheTextureUses) {
    // Opaque red and half-covering blue, straight alpha in the file.
    const std::string path = write("two.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    TexturePrefetcher prefetcher;
    std::vector<std::pair<std::string, Data>> files;
    files.emplace_back(path, FileUtils::getInstance()->getDataFromFile(path));
    prefetcher.prefetch(std::move(files), PixelFormat::RGBA4444, true);
    // Asked without waiting, so it has to hold whether or not the worker has finished; taking the
    // picture is what ends it.
    EXPECT_TRUE(prefetcher.isPending(path));
    TexturePrefetcher::Staged staged;
    ASSERT_TRUE(prefetcher.take(path, &staged));  // waits for the worker
    EXPECT_FALSE(prefetcher.isPending(path));
    ASSERT_TRUE(staged.decoded);
    EXPECT_EQ(staged.width, 2);
    EXPECT_EQ(staged.height, 1);
    EXPECT_EQ(staged.format, PixelFormat::RGBA4444);
    EXPECT_TRUE(staged.premultiplied);
    // Two texels of two bytes.
    ASSERT_EQ(staged.texels.size(), 4u);
    // The texels are a byte buffer, so they are copied into 16-bit values instead of being read
    // through a cast pointer.
    uint16_t texels[2];
    std::memcpy(texels, staged.texels.data(), sizeof texels);
    // RGBA 4-4-4-4 by hand: red F,0,0,F; blue premultiplied to 128 of 255 in blue and alpha.
    EXPECT_EQ(texels[0], 0xF00F);
    // 128 of 255 is 7.5 of 15 and becomes 8, in the blue and alpha digits; red and green stay 0.
    EXPECT_EQ(texels[1], 0x0088);
    EXPECT_FALSE(prefetcher.take(path, &staged)) << "taken once";
}

TEST_F(PrefetchTest, ThroughTheCacheUploadedAheadOrWhenAskedFor) {
    const std::string ahead = write("ahead.png", 8, 8);
    const std::string later = write("later.png", 4, 4);
    cache().prefetchImages({ahead});
    // With false the picture is decoded but waits on the stage until addImage wants it.
    cache().prefetchImages({later}, false);
    // Without this wait the checks below would depend on how fast the worker is.
    cache().getPrefetcher().finishDecoding();
    EXPECT_FALSE(cached(ahead));
    harness_.step();  // the frame's upload budget takes what is to go ahead
    EXPECT_TRUE(cached(ahead));
    EXPECT_FALSE(cached(later)) << "kept decoded, not uploaded";
    EXPECT_EQ(cache().getPrefetcher().stagedCount(), 1u);

    Texture2D* asked = cache().addImage(later);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->getContentSize(), (Size{4.f, 4.f}));
    EXPECT_EQ(asked->getSourceFile(), later) << "a lost context decodes the file again";
    // Asking again returns the texture that was uploaded ahead, not a second one.
    EXPECT_EQ(cache().addImage(ahead), cache().getTextureForKey(ahead));
    EXPECT_EQ(cache().getPrefetcher().stagedCount(), 0u);

    // Asked for while the worker may still be at it: the cache waits rather than decoding twice.
    const std::string flying = write("flying.png", 16, 2);
    cache().prefetchImages({flying});
    // No finishDecoding comes before this on purpose, so the worker may be anywhere in its job.
    Texture2D* now = cache().addImage(flying);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getPixelsWide(), 16);
    EXPECT_EQ(cache().getPrefetcher().inFlightCount(), 0u);
}

TEST_F(PrefetchTest, ALargePictureGoesUpInStripsAndIsCachedWhole) {
    const std::string big = write("big.png", 64, 64);  // 128 bytes a row at RGBA4444
    cache().prefetchImages({big});
    cache().getPrefetcher().finishDecoding();
    // Sixteen rows of 128 bytes, 2048 in all. The picture has 64 rows, so it would need four such
    // strips.
    const size_t budget = 16 * 128;
    EXPECT_EQ(cache().uploadPrefetched(budget), budget);
    EXPECT_FALSE(cached(big)) << "a texture half up is never drawn";
    // Rows 16 to 31; half the picture is now up, and addImage has to supply the other 32 rows.
    EXPECT_EQ(cache().uploadPrefetched(budget), budget);
    // Needed before the last strips went up: they go up at once.
    Texture2D* texture = cache().addImage(big);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(cached(big));
    EXPECT_EQ(texture->getPixelsHigh(), 64);
    // Nothing may be left in the queue for a texture that addImage has completed.
    EXPECT_EQ(cache().uploadPrefetched(budget), 0u);
}

TEST_F(PrefetchTest, FilesThatAreNoPicturesAreLeftToTheCacheToReport) {
    const std::string bogus = dir_ + "bogus.png";
    {
        FILE* f = std::fopen(bogus.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
        // Listed by hand, as the file does not go through write, so that the destructor removes it
        // too.
        written_.push_back(bogus);
    }
    // One file exists but cannot be decoded, the other does not exist; neither may leave anything
    // staged.
    cache().prefetchImages({bogus, dir_ + "missing.png"});
    cache().getPrefetcher().finishDecoding();
    EXPECT_EQ(cache().getPrefetcher().stagedCount(), 0u);
    EXPECT_EQ(cache().addImage(bogus), nullptr);
}

// Has no checks of its own: it passes when the fixture's destruction ends without a crash or a
// hang. The pictures are larger than elsewhere to keep the worker busy for longer.
TEST_F(PrefetchTest, TeardownWhileDecodingJoinsTheWorker) {
    const std::string a = write("a.png", 256, 256);
    const std::string b = write("b.png", 256, 256);
    cache().prefetchImages({a, b});
    // The harness resets the director with the worker possibly still running.
}

}  // namespace
}  // namespace engine

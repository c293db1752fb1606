/*
 * Checks the sprite frame cache against the generated sheets: what it loads, what it refuses, who
 * hears about a load, and how frames leave it again. Tests with the sheet fixture start from an
 * empty cache and name sheets relative to the search path; the frames they find are compared with
 * the data read from expected.txt. Requests to add a file pass through the plist hooks and one
 * overridable step, and both are observed here by recording their arguments. Frames are reference
 * counted, so the removal tests depend on who still holds a frame and on when the autorelease pool
 * is emptied.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SheetTestSupport.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

using sheet_test::ExpectedFrame;
using sheet_test::ExpectedTexture;
using sheet_test::kSheetDir;

using SpriteFrameCacheTest = sheet_test::SheetTest;

// The length test has to come first: with a tail longer than the text the unsigned subtraction
// would wrap round and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(SpriteFrameCacheTest, LoadsEveryFrameOfFormatsZeroOneAndTwo) {
    loadAllSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const ExpectedFrame& f : data_.frames) {
        SCOPED_TRACE(f.plist + " " + f.name);
        SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
        // Stops the test here on a missing frame, since the checks below dereference the pointer.
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), f.rect);
        EXPECT_EQ(frame->isRotated(), f.rotated);
        EXPECT_EQ(frame->getOffset(), f.offset);
        EXPECT_EQ(frame->getOriginalSize(), f.sourceSize);
        // The page named by the metadata (beside the plist), or the plist's own name.
        const ExpectedTexture& page = data_.textureOf(f.plist);
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), page.width);
        EXPECT_EQ(frame->getTexture()->getPixelsHigh(), page.height);
        // Only the end is compared, because the texture reports a full path. The leading slash
        // keeps a longer directory name from matching.
        EXPECT_TRUE(endsWith(frame->getTexture()->getSourceFile(), "/sheets/" + page.png))
            << frame->getTexture()->getSourceFile();
    }
    // Unreadable geometry is skipped, and nothing beyond the sheets' frames is added.
    EXPECT_EQ(cache->getSpriteFrameByName("broken.png"), nullptr);
    // The count matches only while frame names are unique across the sheets: a name used twice
    // would be one cache entry but two expected frames.
    EXPECT_EQ(cache->getSpriteFrameCount(), data_.frames.size());
    for (const ExpectedTexture& t : data_.textures) {
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(t.plist)) << t.plist;
    }
}

TEST_F(SpriteFrameCacheTest, MissingNamesFilesAndTexturesGiveNoFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Nothing has been loaded yet; asking for a name does not make the cache look for a sheet that
    // has it.
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    cache->addSpriteFramesWithFile("no-such-sheet.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("no-such-sheet.plist"));
    // A page that cannot be loaded: no frames, and the sheet is not marked loaded.
    cache->addSpriteFramesWithFile("sheet0.plist", "no-such-page.png");
    // The sheet itself exists and does contain a.png, so it is the missing page alone that keeps
    // the frame out.
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet0.plist"));
    // Frames of an unknown format are skipped.
    cache->addSpriteFramesWithFile("format3.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("x.png"), nullptr);
    // The total also catches a frame added under a name not asked for above.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ExplicitTextureReplacesTheSheetsOwn) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The two pages differ in width, 128 texels for sheet2.png and 64 for sheet0.png, so the width
    // below tells which one the frame got.
    cache->addSpriteFramesWithFile("sheet2.plist", "sheet0.png");
    SpriteFrame* frame = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);

    Image image;
    // 8 × 4 pixels of 4 bytes each, 128 bytes in all.
    std::vector<unsigned char> pixels(8 * 4 * 4, 255);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 8, 4));
    Texture2D* memory = Director::getInstance().getTextureCache()->addImage(&image, "memory");
    // This overload takes the texture object itself, so the frame must carry this very pointer and
    // not another texture of equal content.
    cache->addSpriteFramesWithFile("sheet0.plist", memory);
    ASSERT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getTexture(), memory);
}

TEST_F(SpriteFrameCacheTest, HooksHearEveryRequestOnceWithItsNames) {
    // The hooks below keep references to these vectors. Tear-down clears the hooks and requests no
    // sheet before doing so.
    std::vector<std::string> plistCalls;
    std::vector<std::pair<std::string, std::string>> textureCalls;
    setSpriteFramePlistHook([&](const std::string& plist) { plistCalls.push_back(plist); });
    setSpriteFramePlistTextureHook([&](const std::string& plist, const std::string& texture) {
        textureCalls.emplace_back(plist, texture);
    });
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();

    cache->addSpriteFramesWithFile("sheet0.plist");
    cache->addSpriteFramesWithFile("sheet2.plist", "sheet2.png");
    // A request reaches one hook only: the plist hook when no page is given, the texture hook when
    // one is.
    EXPECT_EQ(plistCalls, std::vector<std::string>{"sheet0.plist"});
    ASSERT_EQ(textureCalls.size(), 1u);
    EXPECT_EQ(textureCalls[0],
              std::make_pair(std::string("sheet2.plist"), std::string("sheet2.png")));

    // A texture object from a file counts as an explicit texture file (its full path); one
    // made in memory as none.
    Texture2D* page = Director::getInstance().getTextureCache()->addImage("sub/sheet1_tex.png");
    ASSERT_NE(page, nullptr);
    cache->addSpriteFramesWithFile("sub/sheet1.plist", page);
    ASSERT_EQ(textureCalls.size(), 2u);
    EXPECT_EQ(textureCalls[1].first, "sub/sheet1.plist");
    // The page was asked for by its relative name, yet the hook receives the resolved path, as it
    // is taken from the texture.
    EXPECT_EQ(textureCalls[1].second, kSheetDir + "sub/sheet1_tex.png");
    Image image;
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4));
    cache->addSpriteFramesWithFile("format3.plist",
                                   Director::getInstance().getTextureCache()->addImage(&image, ""));
    // The hook hears format3.plist although the cache takes no frames from it: the call reports
    // the request, not its success.
    EXPECT_EQ(plistCalls, (std::vector<std::string>{"sheet0.plist", "format3.plist"}));

    // Requests for a file already loaded are heard too: the framework keeps its own books.
    cache->addSpriteFramesWithFile("sheet0.plist");
    EXPECT_EQ(plistCalls.size(), 3u);
    EXPECT_EQ(textureCalls.size(), 2u);
    // Frames were still added by the cache itself.
    EXPECT_NE(cache->getSpriteFrameByName("c.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, HookThatLoadsThroughTheCacheIsNotCalledAgain) {
    int calls = 0;
    // The hook calls back into both overloads. If hooks stayed active while one is running, the
    // first nested call would enter this one again without end.
    setSpriteFramePlistHook([&](const std::string& plist) {
        ++calls;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, "sheet2.png");
    });
    int textureCalls = 0;
    setSpriteFramePlistTextureHook([&](const std::string&, const std::string&) { ++textureCalls; });
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist");
    EXPECT_EQ(calls, 1);
    // The nested call with a page would normally go to the texture hook, so zero shows that the
    // running plist hook silences both.
    EXPECT_EQ(textureCalls, 0);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("rot.png"), nullptr);
    // Hooks are armed again afterwards.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet0.plist");
    EXPECT_EQ(calls, 2);
}

// Every add-from-file overload funnels into the one overridable step.
class RecordingCache : public SpriteFrameCache {
public:
    // Arguments of one content step. The texture is borrowed: the record neither retains nor
    // releases it.
    struct Call {
        std::string plist;
        std::string textureFile;
        Texture2D* texture;
    };
    std::vector<Call> calls;

protected:
    void addSpriteFramesWithFileContent(const std::string& plist, const std::string& textureFile,
                                        Texture2D* texture) override {
        // Recorded before forwarding, so a request is listed even if the base class then loads
        // nothing. Without the forwarding, the frame count at the end of the test would be zero.
        calls.push_back({plist, textureFile, texture});
        SpriteFrameCache::addSpriteFramesWithFileContent(plist, textureFile, texture);
    }
};

TEST_F(SpriteFrameCacheTest, EveryAddFromFileGoesThroughTheContentStep) {
    // A separate cache on the stack, since the override works only on an object of this class and
    // the shared instance is a plain one.
    RecordingCache cache;
    Texture2D* page = Director::getInstance().getTextureCache()->addImage("sheet2.png");
    cache.addSpriteFramesWithFile("sheet0.plist");
    cache.addSpriteFramesWithFile("sub/sheet1.plist", "sub/sheet1_tex.png");
    cache.addSpriteFramesWithFile("sheet2.plist", page);
    ASSERT_EQ(cache.calls.size(), 3u);
    EXPECT_EQ(cache.calls[0].plist, "sheet0.plist");
    EXPECT_EQ(cache.calls[0].textureFile, "");
    EXPECT_EQ(cache.calls[0].texture, nullptr);
    EXPECT_EQ(cache.calls[1].textureFile, "sub/sheet1_tex.png");
    EXPECT_EQ(cache.calls[2].texture, page);
    // The three sheets together hold every expected frame, which shows that each overload did load
    // and did not merely record.
    EXPECT_EQ(cache.getSpriteFrameCount(), data_.frames.size());
}

TEST_F(SpriteFrameCacheTest, RemovalByNameByFileAndPurge) {
    loadAllSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A frame put under a sheet's name by hand is no longer that sheet's.
    SpriteFrame* own = SpriteFrame::create("own.png", Rect{0, 0, 4, 4});
    // Replaces the sheet's a.png under the same name, so removal by file must go by which frames
    // the sheet still owns, not by the names in its plist.
    cache->addSpriteFrame(own, "a.png");
    cache->removeSpriteFramesFromFile("sheet0.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), own);
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
    // Frames of other sheets stay when one sheet is removed.
    EXPECT_NE(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet0.plist"));
    // Loading it again brings its frames back.
    cache->addSpriteFramesWithFile("sheet0.plist");
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);

    cache->removeSpriteFrameByName("plain.png");
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("rot.png"), nullptr);

    // A frame someone still holds outlives the purge.
    SpriteFrame* held = cache->getSpriteFrameByName("rot.png");
    // Makes the test an owner, so the read after the purge does not hang on the pool still holding
    // the frame. The release at the end balances it.
    held->retain();
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheet2.plist"));
    EXPECT_EQ(held->getRect(), data_.frame("rot.png").rect);
    held->release();
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAreDroppedOnRequest) {
    loadAllSheets();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    SpriteFrame* held = cache->getSpriteFrameByName("trim.png");
    held->retain();
    harness_.step();  // the frames leave the autorelease pool at the end of a frame
    // Had the step above been left out, the pool would still count as a holder and the frames
    // would not pass for unused.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("trim.png"), held);
    held->release();
}

// Needs no sheets, so it skips the fixture, but the harness must exist before the director is
// asked for its texture cache.
TEST(SpriteFrame, CloneSharesTextureAndCopiesGeometry) {
    testing::EngineHarness harness;
    Image image;
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4));
    Texture2D* texture = Director::getInstance().getTextureCache()->addImage(&image, "t");
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, Rect{1, 2, 3, 2}, true, Vec2{0.5f, -1}, Size{6, 5});
    SpriteFrame* copy = frame->clone();
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(copy->getRect(), (Rect{1, 2, 3, 2}));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_EQ(copy->getOffset(), (Vec2{0.5f, -1}));
    EXPECT_EQ(copy->getOriginalSize(), (Size{6, 5}));
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect{0, 0, 1, 1}), nullptr);
}

}  // namespace
}  // namespace engine

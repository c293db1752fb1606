// The packed-image registry over sheets written by the test: records of each sheet format,
// first-record-wins, loading on first use through the engine's caches, the engine hooks,
// placement on screen and memory accounting.
//
// Index of this file:
//   Records of each format
//   Loading on first use
//   Engine hooks
//   Placement
//   Memory
//   Node geometry

#include "qvos/ui/qv_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SheetFixture.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvClassDataGetter.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;
using sheet_fixture::Frame;
using sheet_fixture::ResourceDir;

// Canvas 1280 × 720, trimmed 200 × 100 at (10, 20) in the page, offset (−100, 50).
const Frame kHero{"hero.png", 10.f, 20.f, 200.f, 100.f, -100.f, 50.f, 1280.f, 720.f, true};
// The unrotated, smaller companion to kHero: 40 × 30 pixels at (220, 20) in the page, offset (5,
// −8) on a 300 × 200 canvas. With a different name, it can share a sheet with kHero or sit in
// another one without competing for records.
const Frame kStar{"star.png", 220.f, 20.f, 40.f, 30.f, 5.f, -8.f, 300.f, 200.f, false};

// Counts what the getter lists of the engine's texture cache. The tests use it as their evidence
// of loading: a count that stays the same means no new texture went into the cache.
size_t textureCount() {
    return QvClassDataGetter::getTextures().size();
}

// Asks the engine's cache directly instead of the registry, so a non-null answer shows that a
// frame was really registered and not merely recorded. A missing name is expected to give null.
engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The registry, the screen settings, the sprite frame hooks and the default pixel format are
// process-wide, so each test starts from a reset registry and puts the shared state back
// afterwards. Sheets and pictures are written into a resource directory that lives as long as one
// test.
class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<EngineHarness>(Size{1280.f, 720.f}, Size{1280.f, 720.f});
        res_ = std::make_unique<ResourceDir>();
        // A failed assertion here skips the test body, so no test runs against a resource
        // directory that could not be set up. TearDown still runs.
        ASSERT_TRUE(res_->valid());
        qv_gateResetForTests();
        qv_screenResetForTests();
    }
    // Removes whatever a test may have left in static engine state. Hooks that stayed installed
    // would route a later test's sheet requests through the registry, and a leftover pixel format
    // would change the size of its textures.
    void TearDown() override {
        engine::setSpriteFramePlistHook(nullptr);
        engine::setSpriteFramePlistTextureHook(nullptr);
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        qv_gateResetForTests();
        qv_screenResetForTests();
        // The engine goes down while the resource directory still exists; the file singleton is
        // dropped after both, so the next test begins with a new one.
        harness_.reset();
        res_.reset();
        engine::FileUtils::destroyInstance();
    }

    // Held by pointer so that SetUp and TearDown choose the moments of creation and destruction,
    // instead of the fixture's constructor and destructor.
    std::unique_ptr<EngineHarness> harness_;
    std::unique_ptr<ResourceDir> res_;
};

// [SECTION] Records of each format

struct FormatCase {
    const char* label;
    int format;  // -1: no metadata at all
    // Whether the frame should report the rotation that kHero carries. Only format 2 is expected
    // to pass it on; with formats 0 and 1 the same picture comes out unrotated.
    bool rotationKept;
};

// Parsing one picture yields two sets of records: the plain name stands for the whole canvas, the
// name ending in "1" for the trimmed part. The four sheets describe the same picture, so the
// expected values don't depend on the format.
TEST_F(GateTest, EveryFormatRecordsTheCanvasAndTheTrimmedPicture) {
    const FormatCase cases[] = {
        {"format 0 without metadata", -1, false},
        {"format 0", 0, false},
        {"format 1", 1, false},
        {"format 2", 2, true},
    };
    int n = 0;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this reset the first sheet's records would win in each later round, and the
        // lookups would still answer "sheets/f0.plist".
        qv_gateResetForTests();
        const std::string sheet = "sheets/f" + std::to_string(n++) + ".plist";
        res_->writeSheet(sheet, {kHero}, c.format, "unused.png", 4, 4);

        qv_gateParsePlist(sheet);

        EXPECT_TRUE(qv_gateIsPlistParsed(sheet));
        EXPECT_EQ(qv_gateGetPlistForPng1("hero.png"), sheet);
        EXPECT_EQ(qv_gateGetPlistForPng1("hero.png1"), sheet);
        // Positions are centres on the canvas. The full picture sits at (1280 / 2, 720 / 2) =
        // (640, 360); the trimmed one adds its offset: (640 − 100, 360 + 50) = (540, 410).
        EXPECT_EQ(qv_positionOfPng1InPack("hero.png"), (Vec2{640.f, 360.f}));
        EXPECT_EQ(qv_gateGetSizeOfPng1("hero.png"), (Size{1280.f, 720.f}));
        EXPECT_EQ(qv_positionOfPng1InPack("hero.png1"), (Vec2{540.f, 410.f}));
        EXPECT_EQ(qv_gateGetSizeOfPng1("hero.png1"), (Size{200.f, 100.f}));
    }
}

TEST_F(GateTest, CompilingRegistersBothFramesWithTheDerivedGeometry) {
    const FormatCase cases[] = {
        {"format 0", 0, false}, {"format 1", 1, false}, {"format 2", 2, true}};
    int n = 0;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.label);
        qv_gateResetForTests();
        // The registry reset alone is not enough: frames that the engine still holds from the
        // previous round would stop the next sheet's geometry from being recorded, and the checks
        // would look at old frames.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        const std::string base = "sheets/c" + std::to_string(n++);
        res_->writeSheet(base + ".plist", {kHero}, c.format, base + ".png", 256, 128);

        qv_gateCompilePlist(base + ".plist");

        EXPECT_TRUE(qv_gateIsPlistCompiled(base + ".plist"));
        engine::SpriteFrame* full = frameNamed("hero.png");
        engine::SpriteFrame* trimmed = frameNamed("hero.png1");
        ASSERT_NE(full, nullptr);
        ASSERT_NE(trimmed, nullptr);
        // Both frames cut the same rectangle from the page. They differ in what surrounds it: the
        // full frame keeps the offset and the 1280 × 720 canvas, while the trimmed one has no
        // offset and its own 200 × 100 as original size.
        const engine::Rect rect{10.f, 20.f, 200.f, 100.f};
        EXPECT_EQ(full->getRect().origin, rect.origin);
        EXPECT_EQ(full->getRect().size, rect.size);
        EXPECT_EQ(full->isRotated(), c.rotationKept);
        EXPECT_EQ(full->getOffset(), (Vec2{-100.f, 50.f}));
        EXPECT_EQ(full->getOriginalSize(), (Size{1280.f, 720.f}));
        EXPECT_EQ(trimmed->getRect().origin, rect.origin);
        EXPECT_EQ(trimmed->getRect().size, rect.size);
        EXPECT_EQ(trimmed->isRotated(), c.rotationKept);
        EXPECT_EQ(trimmed->getOffset(), Vec2::ZERO);
        EXPECT_EQ(trimmed->getOriginalSize(), (Size{200.f, 100.f}));
        EXPECT_EQ(full->getTexture(), trimmed->getTexture());
        ASSERT_NE(full->getTexture(), nullptr);
        // The page was written 256 pixels wide, so this width shows that the frames use the
        // sheet's own picture.
        EXPECT_EQ(full->getTexture()->getPixelsWide(), 256);
    }
}

// Format 3 is outside the known 0 to 2. Parsing then leaves no position record, and compiling
// makes no frame, even though the page picture exists.
TEST_F(GateTest, UnknownFormatFramesAreSkipped) {
    res_->writeSheet("odd.plist", {kHero}, 3, "odd.png", 4, 4);
    qv_gateParsePlist("odd.plist");
    EXPECT_EQ(qv_positionOfPng1InPack("hero.png1"), Vec2::ZERO);
    qv_gateCompilePlist("odd.plist");
    EXPECT_EQ(frameNamed("hero.png1"), nullptr);
}

TEST_F(GateTest, FirstRecordWinsAcrossSheets) {
    // The same picture name with different geometry. Had the second sheet won, the trimmed
    // position would be (640 / 2 + 30, 360 + 50) = (350, 410) and the size 50 × 100, so the checks
    // below can tell the two sheets apart.
    Frame other = kHero;
    other.sw = 640.f;
    other.ox = 30.f;
    other.w = 50.f;
    res_->writeSheet("a.plist", {kHero}, 2, "a.png", 4, 4);
    res_->writeSheet("b.plist", {other, kStar}, 2, "b.png", 4, 4);

    qv_gateParsePlist("a.plist");
    qv_gateParsePlist("b.plist");

    EXPECT_EQ(qv_gateGetPlistForPng1("hero.png1"), "a.plist");
    EXPECT_EQ(qv_positionOfPng1InPack("hero.png1"), (Vec2{540.f, 410.f}));
    EXPECT_EQ(qv_gateGetSizeOfPng1("hero.png1"), (Size{200.f, 100.f}));
    // A losing picture does not discard the rest of its sheet: star.png is new in b.plist and is
    // recorded from there.
    EXPECT_EQ(qv_gateGetSizeOfPng1("hero.png"), (Size{1280.f, 720.f}));
    // (150 + 5, 100 − 8)
    EXPECT_EQ(qv_gateGetPlistForPng1("star.png1"), "b.plist");
    EXPECT_EQ(qv_positionOfPng1InPack("star.png1"), (Vec2{155.f, 92.f}));

    // Records added by hand follow the same rule.
    qv_gateAddPositionRecordOfPng1("star.png1", Vec2{1.f, 2.f});
    // The position, size and sheet records are kept by separate calls, so the rule is checked for
    // each of the three.
    qv_gateAddSizeRecordOfPng1("star.png1", Size{3.f, 4.f});
    qv_gateAddPlistRecordOfPng1("star.png1", "c.plist");
    EXPECT_EQ(qv_positionOfPng1InPack("star.png1"), (Vec2{155.f, 92.f}));
    EXPECT_EQ(qv_gateGetSizeOfPng1("star.png1"), (Size{40.f, 30.f}));
    EXPECT_EQ(qv_gateGetPlistForPng1("star.png1"), "b.plist");
}

TEST_F(GateTest, FramesTheEngineAlreadyHoldsGetOnlyTheirSheetRecords) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Both names are put into the engine's cache before the parse. The sheet name is still
    // recorded, but the position stays zero because the geometry of a frame the engine already has
    // is passed over.
    for (const char* name : {"hero.png", "hero.png1"}) {
        cache->addSpriteFrame(engine::SpriteFrame::create("x.png", engine::Rect{0, 0, 1, 1}), name);
    }
    res_->writeSheet("a.plist", {kHero}, 2, "a.png", 4, 4);
    qv_gateParsePlist("a.plist");
    EXPECT_EQ(qv_gateGetPlistForPng1("hero.png1"), "a.plist");
    EXPECT_EQ(qv_positionOfPng1InPack("hero.png1"), Vec2::ZERO);
}

// A sheet may count as parsed only once its frames have been read. If the missing file or the one
// without "frames" set the mark, the third parse would be skipped and star.png would never get a
// record.
TEST_F(GateTest, UnreadableSheetsAreReadAgainNextTime) {
    qv_gateParsePlist("late.plist");  // not there yet
    EXPECT_FALSE(qv_gateIsPlistParsed("late.plist"));
    res_->writeText("late.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>");
    qv_gateParsePlist("late.plist");  // no "frames"
    EXPECT_FALSE(qv_gateIsPlistParsed("late.plist"));
    res_->writeSheet("late.plist", {kStar}, 1, "late.png", 4, 4);
    qv_gateParsePlist("late.plist");
    EXPECT_TRUE(qv_gateIsPlistParsed("late.plist"));
    EXPECT_EQ(qv_gateGetPlistForPng1("star.png"), "late.plist");
}

TEST_F(GateTest, NameWithoutRecordsAnswersEmptyValues) {
    EXPECT_EQ(qv_gateGetPlistForPng1("none.png1"), "");
    EXPECT_EQ(qv_positionOfPng1InPack("none.png1"), Vec2::ZERO);
    EXPECT_EQ(qv_gateGetSizeOfPng1("none.png1"), Size::ZERO);
    // With no sheet recorded there is nothing to load; the call must return without touching the
    // cache.
    qv_gateCompilePlistForPng1("none.png1");
    EXPECT_EQ(textureCount(), 0u);
}

// [SECTION] Loading on first use

TEST_F(GateTest, ParsingLoadsNoTextureAndCompilingLoadsItOnce) {
    // One picture per sheet, so loading one sheet can be told from loading the other by which
    // frame appears.
    res_->writeSheet("ui/a.plist", {kHero}, 2, "ui/a.png", 64, 64);
    res_->writeSheet("ui/b.plist", {kStar}, 0, "ui/b.png", 32, 32);
    qv_gateParsePlist("ui/a.plist");
    qv_gateParsePlist("ui/b.plist");
    EXPECT_EQ(textureCount(), 0u);
    EXPECT_EQ(frameNamed("hero.png1"), nullptr);

    // The name leads to its recorded sheet, and that sheet alone is loaded. Asking next for
    // hero.png, which lives in the same sheet, adds no texture.
    qv_gateCompilePlistForPng1("hero.png1");
    EXPECT_EQ(textureCount(), 1u);
    EXPECT_NE(frameNamed("hero.png1"), nullptr);
    EXPECT_EQ(frameNamed("star.png1"), nullptr);
    qv_gateCompilePlistForPng1("hero.png");
    EXPECT_EQ(textureCount(), 1u);

    qv_gateCompilePlistForPng1("star.png1");
    EXPECT_EQ(textureCount(), 2u);
    EXPECT_NE(frameNamed("star.png1"), nullptr);

    // With the cache emptied behind the registry's back, a sheet already loaded is not asked
    // for again: any further use would show up as a new texture in the cache.
    engine::Director::getInstance().getTextureCache()->removeAllTextures();
    for (const char* name : {"hero.png1", "hero.png", "star.png1"}) {
        qv_gateCompilePlistForPng1(name);
    }
    // The direct call by sheet name respects the compiled mark in the same way as the calls by
    // picture name.
    qv_gateCompilePlist("ui/a.plist");
    EXPECT_EQ(textureCount(), 0u);
}

TEST_F(GateTest, TextureNamedByMetadataIsTakenBesideTheSheet) {
    // The metadata says "page-0.png" without a directory, while the file lies in "ui/". The name
    // derived from the sheet would be "ui/m.png", which is not written here, so success depends on
    // joining the metadata name to the sheet's directory.
    res_->writeSheet("ui/m.plist", {kStar}, 2, "ui/page-0.png", 16, 16, "page-0.png");
    qv_gateCompilePlist("ui/m.plist");
    ASSERT_TRUE(qv_gateIsPlistCompiled("ui/m.plist"));
    ASSERT_NE(frameNamed("star.png1"), nullptr);
    EXPECT_EQ(frameNamed("star.png1")->getTexture()->getPixelsWide(), 16);
}

TEST_F(GateTest, MissingTextureLeavesTheSheetUncompiled) {
    // Only the sheet text is written, with no picture. Parsing succeeds by itself, but the sheet
    // must not be marked compiled, nor may its frames be registered without a texture.
    res_->writeText("lost.plist", sheet_fixture::plistText({kStar}, 2));
    qv_gateCompilePlist("lost.plist");
    EXPECT_TRUE(qv_gateIsPlistParsed("lost.plist"));
    EXPECT_FALSE(qv_gateIsPlistCompiled("lost.plist"));
    EXPECT_EQ(frameNamed("star.png1"), nullptr);
    // A sheet name without an extension has no texture to derive.
    res_->writeSheet("bare", {kHero}, 2, "bare.png", 4, 4);
    qv_gateCompilePlist("bare");
    EXPECT_FALSE(qv_gateIsPlistCompiled("bare"));
    EXPECT_EQ(textureCount(), 0u);
}

// Registry names are GBK; the files on disk carry the same name in UTF-8.
TEST_F(GateTest, GbkSheetNamesAreReadFromTheirUtf8Files) {
    const std::string gbkSheet = "\xBD\xE7\xC3\xE6.plist";          // 界面.plist
    res_->writeSheet("\xE7\x95\x8C\xE9\x9D\xA2.plist", {kStar}, 2,  // in UTF-8
                     "\xE7\x95\x8C\xE9\x9D\xA2.png", 16, 16);
    qv_gateParsePlist(gbkSheet);
    // The record keeps the sheet name in the bytes the caller passed. Only file access uses the
    // UTF-8 form, so later questions about this sheet must use the GBK spelling again.
    EXPECT_EQ(qv_gateGetPlistForPng1("star.png1"), gbkSheet);
    qv_gateCompilePlistForPng1("star.png1");
    EXPECT_TRUE(qv_gateIsPlistCompiled(gbkSheet));
    EXPECT_NE(frameNamed("star.png1"), nullptr);
    EXPECT_EQ(textureCount(), 1u);
}

TEST_F(GateTest, StandAlonePictureLoadsNothing) {
    // The file does exist, so the empty cache afterwards comes from the marker and not from a
    // picture that could not be found.
    ASSERT_TRUE(res_->writePng("solo.png", 8, 8));
    // The marker takes the place of a sheet name and says that the picture is a file of its own;
    // compiling by that name then has no sheet to open.
    qv_gateAddPlistRecordOfPng1("solo.png", qv_gatePhysicalFileMarker());
    qv_gateCompilePlistForPng1("solo.png");
    EXPECT_EQ(textureCount(), 0u);
    EXPECT_EQ(frameNamed("solo.png"), nullptr);
}

TEST_F(GateTest, PurgeThenTheNextUseLoadsTheSheetAgain) {
    res_->writeSheet("a.plist", {kHero}, 2, "a.png", 64, 64);
    qv_gateParsePlist("a.plist");
    qv_gateCompilePlistForPng1("hero.png1");
    ASSERT_EQ(textureCount(), 1u);
    harness_->step();  // the frames' creation references leave with the frame

    // Purging undoes the loading, not the parsing: the compiled mark, frames and texture go, while
    // the records remain. That is why the next use can find its sheet by picture name without
    // another parse.
    qv_gatePurgeCachedData();
    EXPECT_FALSE(qv_gateIsPlistCompiled("a.plist"));
    EXPECT_EQ(textureCount(), 0u);
    EXPECT_EQ(frameNamed("hero.png1"), nullptr);
    EXPECT_EQ(qv_positionOfPng1InPack("hero.png1"), (Vec2{540.f, 410.f}));  // records stay

    qv_gateCompilePlistForPng1("hero.png1");
    EXPECT_EQ(textureCount(), 1u);
    EXPECT_NE(frameNamed("hero.png1"), nullptr);
}

// [SECTION] Engine hooks

TEST_F(GateTest, EngineSheetRequestsGoThroughTheRegistry) {
    res_->writeSheet("h/a.plist", {kHero}, 2, "h/a.png", 32, 32);
    res_->writeSheet("h/b.plist", {kStar}, 1, "h/b.png", 16, 16);
    qv_gateInstallEngineHooks();
    auto* cache = engine::SpriteFrameCache::getInstance();

    // The request with a sheet alone and the later one with a sheet and texture use different
    // hooks, so both forms of the engine call are exercised.
    cache->addSpriteFramesWithFile("h/a.plist");
    EXPECT_TRUE(qv_gateIsPlistCompiled("h/a.plist"));
    EXPECT_NE(frameNamed("hero.png1"), nullptr);  // only the registry makes png1 frames

    cache->addSpriteFramesWithFile("h/b.plist", "h/b.png");
    EXPECT_TRUE(qv_gateIsPlistCompiled("h/b.plist"));
    ASSERT_NE(frameNamed("star.png1"), nullptr);
    EXPECT_EQ(frameNamed("star.png1")->getTexture(), frameNamed("star.png")->getTexture());
    // One texture for each sheet: the request that names its texture must not load a second copy.
    EXPECT_EQ(textureCount(), 2u);
}

// [SECTION] Placement

struct PlaceCase {
    const char* label;
    Size frame;   // window; the design is 1280 × 720, no border
    Vec2 record;  // canvas position
    // The screen position after truncation to whole numbers, in design coordinates.
    Vec2 expected;
};

// The gate is the middle 960 units of the 1280 canvas, from x = 160 to 1120. It is stretched over
// the visible width, and the visible origin is added: on a full-width screen 1120 becomes (1120 −
// 160) × 1280 / 960 + 0 = 1280, on a 960-wide one 960 + 160 = 1120.
TEST_F(GateTest, Png1PicturesMapFromTheGateOntoTheVisibleArea) {
    const PlaceCase cases[] = {
        {"full width, left gate edge", {1280.f, 720.f}, {160.f, 360.f}, {0.f, 360.f}},
        {"full width, right gate edge", {1280.f, 720.f}, {1120.f, 360.f}, {1280.f, 360.f}},
        {"gate-wide screen, left edge", {960.f, 720.f}, {160.f, 360.f}, {160.f, 360.f}},
        {"gate-wide screen, right edge", {960.f, 720.f}, {1120.f, 360.f}, {1120.f, 360.f}},
        // 100.9 on the gate truncates to 100, then the origin 160 is added.
        {"truncation of 100.9", {960.f, 720.f}, {260.9f, 360.f}, {260.f, 360.f}},
        // −0.5 truncates toward zero to 0, not to −1.
        {"truncation of -0.5", {960.f, 720.f}, {159.5f, 360.f}, {160.f, 360.f}},
        // Visible width 1001 puts the origin at 139.5; 0 + 139.5 truncates to 139.
        {"fractional origin", {1001.f, 720.f}, {160.f, 100.f}, {139.f, 100.f}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case records a position under the same name, so without the reset the first case's
        // record would win in all the others.
        qv_gateResetForTests();
        // The window gets its size before the design is applied to it; the expected visible
        // widths, 1280, 960 and 1001, follow from that window.
        harness_->view().setFrameSize(c.frame.width, c.frame.height);
        qv_gateSetDesignSize1280x720_960();
        qv_gateAddPositionRecordOfPng1("p.png1", c.record);
        Vec2 at = qv_gateGetPositionOfPng1InScreen("p.png1");
        EXPECT_EQ(at, c.expected) << at.x << "," << at.y;
    }
}

// The node is placed as far from the reference node as their records are apart: (320 − 300, 180 −
// 200) = (20, −20), added to (1000, 50), gives (1020, 30). The reference node's actual position
// counts, not its record.
TEST_F(GateTest, RelativePlacementKeepsTheCanvasDistance) {
    qv_gateAddPositionRecordOfPng1("button.png1", Vec2{300.f, 200.f});
    qv_gateAddPositionRecordOfPng1("number.png1", Vec2{320.f, 180.f});
    engine::Node* ref = engine::Node::create();
    engine::Node* node = engine::Node::create();
    ref->setPosition(1000.f, 50.f);
    Vec2 result = qv_gatePositionRelateTo("button.png1", ref, "number.png1", node);
    EXPECT_EQ(result, (Vec2{1020.f, 30.f}));
    EXPECT_EQ(node->getPosition(), (Vec2{1020.f, 30.f}));
    // Without a node to move, the call still returns the computed position.
    EXPECT_EQ(qv_gatePositionRelateTo("button.png1", ref, "number.png1", nullptr),
              (Vec2{1020.f, 30.f}));
}

// [SECTION] Memory

struct MemoryCase {
    engine::PixelFormat format;
    double expectedMegabytes;
};

// The expected sum is width × height × bytes per pixel over both textures, divided by 1048576.
// With two bytes per pixel that is 393216 / 1048576 = 0.375.
TEST_F(GateTest, MemoryUsageSumsEveryCachedTexture) {
    // Pages of 512 × 256 and 256 × 256 pixels: 196608 pixels.
    const MemoryCase cases[] = {
        {engine::PixelFormat::RGBA4444, 196608.0 * 2 / 1048576},  // 0.375
        {engine::PixelFormat::RGBA8888, 196608.0 * 4 / 1048576},  // 0.75
    };
    ASSERT_TRUE(res_->writePng("m1.png", 512, 256));
    ASSERT_TRUE(res_->writePng("m2.png", 256, 256));
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The default format applies to textures created after it is set, so it has to change
        // before the pictures are added.
        engine::Texture2D::setDefaultAlphaPixelFormat(c.format);
        auto* textures = engine::Director::getInstance().getTextureCache();
        // Otherwise addImage would find the previous round's textures by name and return them in
        // their old format.
        textures->removeAllTextures();
        EXPECT_EQ(qv_gateGetMemoryUsage(), 0.0);
        ASSERT_NE(textures->addImage("m1.png"), nullptr);
        ASSERT_NE(textures->addImage("m2.png"), nullptr);
        EXPECT_DOUBLE_EQ(qv_gateGetMemoryUsage(), c.expectedMegabytes);
    }
}

// [SECTION] Node geometry

TEST(GateNodeGeometry, PlainNodeBoxIsItsContentSizeAtTheOrigin) {
    // This test doesn't use the fixture, so it brings up its own engine before creating a node.
    EngineHarness harness;
    engine::Node* node = engine::Node::create();
    node->setContentSize(Size{30.f, 40.f});
    node->setPosition(100.f, 100.f);
    node->setScale(2.f);
    // The position and the scale of 2 are set so that they would show if they leaked in: the box
    // stays 30 × 40 at the origin, where the parent's view of it would be 60 × 80.
    engine::Rect box = qv_sizeGetBoundingBoxInNodeSpace(node);
    EXPECT_EQ(box.origin, Vec2::ZERO);
    EXPECT_EQ(box.size, (Size{30.f, 40.f}));
}

}  // namespace

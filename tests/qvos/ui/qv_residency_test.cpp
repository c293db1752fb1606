/*
 * Checks when a sheet's texture enters and leaves the texture cache as screens change. Each test
 * starts with two sheets parsed but not loaded, runs a screen in a headless engine, then replaces
 * the screen or prefetches a sheet and steps frames by hand. After each stage it compares the
 * cache, the pending-purge flag and the screens reported to the settled hook. Frame counts matter,
 * because a replacement and the purge that follows it fall in different frames.
 */
#include "qvos/ui/qv_residency.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SheetFixture.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Size;
using engine::testing::EngineHarness;
using sheet_fixture::Frame;
using sheet_fixture::ResourceDir;

// The frame ends at 10+200=210 and 20+100=120, so it fits the 256 x 128 page written in SetUp.
const Frame kHero{"hero.png", 10.f, 20.f, 200.f, 100.f, -100.f, 50.f, 1280.f, 720.f, false};
const Frame kStar{"star.png", 0.f, 0.f, 40.f, 30.f, 5.f, -8.f, 300.f, 200.f, false};

// Two screens, each showing a picture of its own sheet.
class ResidencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<EngineHarness>(Size{1280.f, 720.f}, Size{1280.f, 720.f});
        res_ = std::make_unique<ResourceDir>();
        ASSERT_TRUE(res_->valid());
        qv_gateResetForTests();
        qv_screenResetForTests();
        res_->writeSheet("old.plist", {kHero}, 2, "old.png", 256, 128);
        res_->writeSheet("new.plist", {kStar}, 2, "new.png", 64, 32);
        // Parsing records which sheet holds which picture without loading a texture; the cache
        // count of one in the prefetch test depends on that.
        qv_gateParsePlist("old.plist");
        qv_gateParsePlist("new.plist");
        qv_gateSetSceneSettledHook([this](engine::Scene* scene) { settled_.push_back(scene); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the harness and the members go.
        qv_gateSetSceneSettledHook(nullptr);
        qv_gateResetForTests();
        qv_screenResetForTests();
        harness_.reset();
        res_.reset();
        engine::FileUtils::destroyInstance();
    }
    static QvScene* screenShowing(const char* picture) {
        QvScene* scene = QvScene::create();
        scene->addChild(QvSprite::create(picture));
        return scene;
    }
    // Only looks the page up, so asking never loads it and cannot disturb the result.
    bool loaded(const std::string& page) {
        return engine::Director::getInstance().getTextureCache()->getTextureForKey(page) !=
               nullptr;
    }

    std::unique_ptr<EngineHarness> harness_;
    std::unique_ptr<ResourceDir> res_;
    // Screens in the order the hook reported them, kept for comparing addresses only. The first
    // screen, started through runScene, is not reported.
    std::vector<engine::Scene*> settled_;
};

TEST_F(ResidencyTest, TheReplacedScreensSheetGoesOnceTheNewScreenRuns) {
    harness_->runScene(screenShowing("hero.png1"));
    harness_->step();
    ASSERT_TRUE(loaded("old.png"));

    QvScene* next = screenShowing("star.png1");
    qv_sceneReplace(next, true);
    EXPECT_TRUE(qv_gateIsPurgePending());
    harness_->step();  // the change is made; the old screen leaves with this frame
    EXPECT_TRUE(loaded("old.png"));
    EXPECT_TRUE(settled_.empty());
    harness_->step();
    EXPECT_FALSE(qv_gateIsPurgePending());
    EXPECT_FALSE(loaded("old.png"));
    EXPECT_FALSE(qv_gateIsPlistCompiled("old.plist"));
    EXPECT_TRUE(loaded("new.png")) << "what the running screen shows stays";
    ASSERT_EQ(settled_.size(), 1u);
    EXPECT_EQ(settled_[0], next);

    // The next screen that shows the old picture loads its sheet again.
    qv_sceneReplace(screenShowing("hero.png1"), true);
    // Two frames again: one makes the change, the next purges.
    harness_->step(2);
    EXPECT_TRUE(loaded("old.png"));
    EXPECT_FALSE(loaded("new.png"));
    EXPECT_EQ(settled_.size(), 2u);
}

// The outgoing screen is still drawn during the slide, so dropping its sheet early would take the
// texture from under it.
TEST_F(ResidencyTest, NothingIsPurgedWhileATransitionRuns) {
    harness_->runScene(screenShowing("hero.png1"));
    QvScene* next = screenShowing("star.png1");
    qv_sceneReplaceSlideInLeft(next, false, 0.5f);
    harness_->step(20);  // a third of a second into the slide
    EXPECT_TRUE(qv_gateIsPurgePending());
    EXPECT_TRUE(loaded("old.png"));
    // 50 frames in all, about 0.83 s, which passes the end of the 0.5 s slide and leaves frames
    // for the purge.
    harness_->step(30);
    EXPECT_FALSE(qv_gateIsPurgePending());
    EXPECT_FALSE(loaded("old.png"));
    ASSERT_EQ(settled_.size(), 1u);
    EXPECT_EQ(settled_[0], next) << "the hook sees the screen, not the transition";
}

TEST_F(ResidencyTest, PrefetchedSheetsAreReadyWhenFirstCompiled) {
    harness_->runScene(QvScene::create());
    // The unknown sheet was never parsed; it must neither stop the known one nor add a texture.
    qv_gatePrefetch({"new.plist", "unknown.plist"}, {}, true);
    engine::TextureCache* cache = engine::Director::getInstance().getTextureCache();
    // Completes the decoding here, so the result does not hang on timing; the upload follows in
    // the next frame.
    cache->getPrefetcher().finishDecoding();
    harness_->step();
    ASSERT_TRUE(loaded("new.png"));
    EXPECT_FALSE(qv_gateIsPlistCompiled("new.plist")) << "only the texture went ahead";
    engine::Texture2D* ahead = cache->getTextureForKey("new.png");
    qv_gateCompilePlistForPng1("star.png1");
    EXPECT_TRUE(qv_gateIsPlistCompiled("new.plist"));
    // The same texture object shows that compiling took over the prefetched page instead of
    // loading a second one.
    EXPECT_EQ(cache->getTextureForKey("new.png"), ahead);
    EXPECT_EQ(cache->getTextures().size(), 1u);
    // A compiled sheet is not fetched again.
    qv_gatePrefetch({"new.plist"}, {}, true);
    EXPECT_EQ(cache->getPrefetcher().inFlightCount(), 0u);
}

TEST_F(ResidencyTest, PicturesDecodedForAScreenThatDidNotComeAreDroppedAtThePurge) {
    harness_->runScene(QvScene::create());
    engine::TextureCache* cache = engine::Director::getInstance().getTextureCache();
    // With false as the last argument the decoded picture stays staged, where true in the previous
    // test let it become a texture.
    qv_gatePrefetch({"old.plist"}, {}, false);
    cache->getPrefetcher().finishDecoding();
    harness_->step(3);
    ASSERT_EQ(cache->getPrefetcher().stagedCount(), 1u) << "kept decoded, not uploaded";
    EXPECT_FALSE(loaded("old.png"));
    qv_sceneReplace(QvScene::create(), true);
    harness_->step(2);
    EXPECT_EQ(cache->getPrefetcher().stagedCount(), 0u);
    EXPECT_FALSE(loaded("old.png"));
}

}  // namespace

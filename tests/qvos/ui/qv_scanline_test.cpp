// The scan line over the running scene: its layer and lines, the log line of a touch, and the
// show / hide / switch operations.

#include "qvos/ui/qv_scanline.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_platform_log.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::testing::EngineHarness;

// The newest scene is kept outside the fixture, so it is cleared before and after each test;
// otherwise a pointer from one test's engine would reach the next. harness_ is built before
// SetUp() runs, so the scene is created inside a live engine.
class QvScanLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv_setNewestSceneForMenu(nullptr);
        scene_ = QvScene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override { qv_setNewestSceneForMenu(nullptr); }

    EngineHarness harness_;
    QvScene* scene_ = nullptr;
};

TEST_F(QvScanLineTest, TheGridHasElevenLinesEachWayWithRedMiddlesAboveEverything) {
    qv_scanLineShow();
    engine::Node* grid = scene_->getChildByTag(QV_SCAN_LINE_TAG);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(QV_SCAN_LINE_TAG, 187855235);
    EXPECT_EQ(grid->getLocalZOrder(), INT_MAX);
    int vertical = 0, horizontal = 0, red = 0, backing = 0;
    for (engine::Node* bar : grid->getChildren()) {
        const engine::Size size = bar->getContentSize();
        // The smaller side is the thickness whichever way the bar runs, so one test sorts vertical
        // and horizontal bars alike. Each 2-point line has a 6-point backing bar, hence 11 + 11 =
        // 22 backings.
        const float thickness = std::min(size.width, size.height);
        if (thickness == 6.f) {
            ++backing;
            continue;
        }
        ASSERT_EQ(thickness, 2.f);
        (size.width == 2.f ? vertical : horizontal) += 1;
        if (bar->getColor() == engine::Color3B{255, 0, 0}) {
            ++red;
            // The middle lines run through the centre of the visible area.
            const engine::Vec2 middle =
                bar->getPosition() + engine::Vec2{size.width / 2.f, size.height / 2.f};
            EXPECT_TRUE(middle.x == qv_vsCenter().x || middle.y == qv_vsCenter().y);
        } else {
            EXPECT_EQ(bar->getColor(), (engine::Color3B{0, 0, 255}));
        }
    }
    EXPECT_EQ(vertical, 11);
    EXPECT_EQ(horizontal, 11);
    EXPECT_EQ(red, 2);
    EXPECT_EQ(backing, 22);
}

TEST_F(QvScanLineTest, ATouchLogsItsPlaceAsFractionsAndStillReachesTheScreen) {
    int clicks = 0;
    auto look = [] {
        engine::Node* node = engine::Node::create();
        node->setContentSize({200, 200});
        return node;
    };
    QvMenu* button = QvMenu::createWithNode(look(), look(), look());
    button->setPosition(qv_vsAt(0.25f, 0.75f));
    button->setMenuCallback([&clicks](QvMenu*) { ++clicks; });
    scene_->addChild(button);
    qv_scanLineShow();
    // The button was added first and the grid lies above it at INT_MAX, so a click can be counted
    // only if the grid lets the touch through.
    harness_.step();

    std::vector<std::string> log;
    qv_platformLogSetSink([&log](int, const char*, const char* text) { log.push_back(text); });
    harness_.tap(qv_vsAt(0.25f, 0.75f));
    // Half a second of frames gives the button time to call back, in case that comes some frames
    // after the tap.
    harness_.step(30);
    qv_scanLineHide();
    // The sink is still set for this second tap, so a log of exactly one line proves that the
    // hidden grid wrote nothing.
    harness_.tap(qv_vsAt(0.5f, 0.5f));
    // The sink refers to the local log, so it is removed before the first ASSERT, which could
    // leave the test early.
    qv_platformLogSetSink(nullptr);

    ASSERT_EQ(log.size(), 1u) << "nothing is logged while hidden";
    EXPECT_NE(log[0].find("●●扫描线点击位置的定位信息：qv_vsAt(0.250f, 0.750f)"), std::string::npos)
        << log[0];
    EXPECT_EQ(clicks, 1);
}

TEST_F(QvScanLineTest, ShowHideAndSwitchKeepOneGrid) {
    EXPECT_FALSE(qv_scanLineIsShowing());
    qv_scanLineSwitch();
    EXPECT_TRUE(qv_scanLineIsShowing());
    engine::Node* grid = scene_->getChildByTag(QV_SCAN_LINE_TAG);
    qv_scanLineSwitch();
    EXPECT_FALSE(qv_scanLineIsShowing());
    EXPECT_EQ(scene_->getChildByTag(QV_SCAN_LINE_TAG), grid) << "hiding keeps the layer";
    qv_scanLineShow();
    qv_scanLineShow();
    EXPECT_TRUE(qv_scanLineIsShowing());
    // Counted by hand because a lookup by tag gives back a single node and would not reveal a
    // second grid.
    size_t grids = 0;
    for (engine::Node* child : scene_->getChildren()) {
        grids += child->getTag() == QV_SCAN_LINE_TAG ? 1 : 0;
    }
    EXPECT_EQ(grids, 1u);
    qv_scanLineHide();
    EXPECT_FALSE(qv_scanLineIsShowing());
}

}  // namespace

// The debug overlays on the GLES2 back end in a headless EGL context: a shown rect hint frames
// a button in cyan over black with its number, and the scan line's red middle lines cross the
// screen's centre over blue ones. The frame is also saved as a PNG for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Image.h"
#include "engine/scene/Layer.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvRectHint.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvScissorBox.h"
#include "qvos/ui/qv_scanline.h"
#include "qvos/ui/qv_scene.h"
#include "tests/engine/render/GLTestSupport.h"

namespace {

using engine::Color4B;
using engine::rendertest::GLHarness;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

TEST(QvRectHintGLTest, AHintOverAButtonAndTheScanLineAreSeen) {
    std::string error;
    std::unique_ptr<GLHarness> gl = GLHarness::create(kWidth, kHeight, &error);
    if (!gl) {
        GTEST_SKIP() << "no headless EGL context here: " << error;
    }
    engine::testing::EngineHarness& harness = gl->harness();
    qv_setNewestSceneForMenu(nullptr);
    QvScene* scene = QvScene::create();
    scene->addChild(engine::LayerColor::create(Color4B{90, 60, 120, 255}, kWidth, kHeight), -1);
    auto look = [](Color4B colour) { return engine::LayerColor::create(colour, 240, 90); };
    // Left of the centre, clear of the vertical middle line: x 300..540,
    // y 315..405.
    QvMenu* button = QvMenu::createWithNode(look({240, 170, 40, 255}), look({200, 140, 30, 255}),
                                            look({120, 120, 120, 255}));
    button->setPosition(420, 360);
    scene->addChild(button);
    harness.runScene(scene);
    qv_scanLineShow();
    QvRectHint::setGlobalEnabled(true);
    harness.tap({420, 360});
    QvRectHint::setGlobalEnabled(false);
    harness.step(20);  // the press effect is over; the hint holds for a second

    std::unique_ptr<engine::Image> frame = GLHarness::readBack();
    engine::rendertest::expectProbes(
        frame,
        {
            {"cyan frame along the button's left edge", 298, 340, Color4B{0, 255, 255, 255}},
            {"black frame outside the cyan", 294, 340, Color4B{0, 0, 0, 255}},
            {"the button inside the frame", 302, 340, Color4B{240, 170, 40, 255}},
            {"red vertical middle line", 640, 200, Color4B{255, 0, 0, 255}},
            {"red horizontal middle line", 900, 360, Color4B{255, 0, 0, 255}},
            {"blue line at a tenth of the width", 128, 200, Color4B{0, 0, 255, 255}},
        },
        8);
    std::filesystem::create_directories(ZORBLIX_TEST_DATA_DIR);
    EXPECT_TRUE(
        frame->saveToFile(std::string(ZORBLIX_TEST_DATA_DIR) + "/debug_overlays.png", false));
    qv_scanLineHide();
    QvScissorBox::destroyInstance();
    qv_setNewestSceneForMenu(nullptr);
}

}  // namespace

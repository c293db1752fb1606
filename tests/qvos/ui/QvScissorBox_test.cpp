// The scissor stack on the null back end: nested rectangles are intersected, pops restore
// the one below, and the last pop puts the engine's scissor test back as it was. Also the
// commands a QvLayerRect queues around its children.

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvLayerRect.h"
#include "qvos/ui/QvScissorBox.h"

namespace {

using engine::Rect;

// Every design point is half a frame pixel, so rectangles reaching the back end are visibly
// converted.
class QvScissorBoxTest : public ::testing::Test {
protected:
    QvScissorBoxTest() : harness_(engine::Size{640.f, 360.f}, engine::Size{1280.f, 720.f}) {}
    void TearDown() override { QvScissorBox::destroyInstance(); }

    engine::GLView& view() { return harness_.view(); }
    const std::vector<engine::NullRenderBackend::ScissorChange>& changes() {
        return harness_.backend().scissorChanges();
    }

    engine::testing::EngineHarness harness_;
};

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_FLOAT_EQ(got.origin.x, want.origin.x) << what;
    EXPECT_FLOAT_EQ(got.origin.y, want.origin.y) << what;
    EXPECT_FLOAT_EQ(got.size.width, want.size.width) << what;
    EXPECT_FLOAT_EQ(got.size.height, want.size.height) << what;
}

struct NestCase {
    const char* name;
    Rect inner;     // pushed over (100, 100, 200, 100)
    Rect expected;  // what is then in force
};
const NestCase kNests[] = {
    {"inside", {150, 120, 50, 50}, {150, 120, 50, 50}},
    {"over the bottom-left corner", {50, 50, 100, 100}, {100, 100, 50, 50}},
    {"over the top-right corner", {250, 150, 100, 100}, {250, 150, 50, 50}},
    {"around it", {0, 0, 1000, 1000}, {100, 100, 200, 100}},
    {"right of it", {400, 120, 50, 50}, {400, 120, 0, 50}},
    {"above it", {150, 300, 50, 50}, {150, 300, 50, 0}},
    {"left of and below it", {0, 0, 50, 50}, {100, 100, 0, 0}},
};

TEST_F(QvScissorBoxTest, NestedBoxesAreCutToTheOneBelow) {
    for (const NestCase& c : kNests) {
        QvScissorBox* boxes = QvScissorBox::getInstance();
        boxes->pushBox(100, 100, 200, 100);
        boxes->pushBox(c.inner.origin.x, c.inner.origin.y, c.inner.size.width, c.inner.size.height);
        expectRect(boxes->getTopBox(), c.expected, c.name);
        expectRect(view().getScissorRect(), c.expected, c.name);
        EXPECT_TRUE(view().isScissorEnabled()) << c.name;
        boxes->popBox();
        expectRect(view().getScissorRect(), Rect{100, 100, 200, 100}, c.name);
        boxes->popBox();
        EXPECT_FALSE(view().isScissorEnabled()) << c.name;
        EXPECT_EQ(boxes->getBoxCount(), 0u) << c.name;
    }
}

TEST_F(QvScissorBoxTest, PushesAndPopsReachTheBackEndInFramePixels) {
    QvScissorBox* boxes = QvScissorBox::getInstance();
    const size_t before = changes().size();
    boxes->pushBox(0, 0, 100, 100);
    boxes->pushBox(50, 50, 100, 100);
    boxes->pushBox(300, 300, 10, 10);  // outside: nothing of it may show
    boxes->popBox();
    boxes->popBox();
    boxes->popBox();
    boxes->popBox();  // one too many: ignored

    struct Expected {
        bool enabled;
        Rect pixels;
    };
    const Expected expected[] = {
        {true, {0, 0, 50, 50}},   {true, {25, 25, 25, 25}}, {true, {150, 150, 0, 0}},
        {true, {25, 25, 25, 25}}, {true, {0, 0, 50, 50}},   {false, {}},
    };
    ASSERT_EQ(changes().size() - before, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& change = changes()[before + i];
        EXPECT_EQ(change.enabled, expected[i].enabled) << "change " << i;
        if (expected[i].enabled) {
            expectRect(change.pixels, expected[i].pixels, "change");
        }
    }
}

TEST_F(QvScissorBoxTest, AScissorAlreadyOnIsLeftOnWithItsRectangle) {
    view().setScissorInPoints(10, 20, 600, 400);
    QvScissorBox* boxes = QvScissorBox::getInstance();
    boxes->pushBox(0, 0, 100, 100);
    expectRect(view().getScissorRect(), Rect{0, 0, 100, 100}, "pushed");
    boxes->popBox();
    EXPECT_TRUE(view().isScissorEnabled());
    expectRect(view().getScissorRect(), Rect{10, 20, 600, 400}, "restored");
    view().disableScissor();
}

// Two clipping layers, the inner one moved inside the outer; a plain layer after both. The
// pushes and pops run between the draw calls: the inner box is cut to the outer one, and the
// scissor is off again for the last layer.
TEST_F(QvScissorBoxTest, LayerRectsClipTheirChildrenBetweenTheirCommands) {
    engine::Scene* scene = engine::Scene::create();
    QvLayerRect* outer = QvLayerRect::create(100, 100, 400, 200);
    outer->addChild(engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}));
    QvLayerRect* inner = QvLayerRect::create(0, 0, 200, 200);
    inner->setPosition(400, 200);  // world box (400, 200, 200, 200)
    inner->addChild(engine::LayerColor::create(engine::Color4B{0, 255, 0, 255}));
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 255, 128}));
    harness_.runScene(scene);
    harness_.step();

    struct Expected {
        bool enabled;
        Rect pixels;
        size_t beforeDrawCall;
    };
    const Expected expected[] = {
        {true, {50, 50, 200, 100}, 0},  // outer (100, 100, 400, 200)
        {true, {200, 100, 50, 50}, 1},  // inner cut to (400, 200, 100, 100)
        {true, {50, 50, 200, 100}, 2},
        {false, {}, 2},
    };
    const auto& recorded = changes();
    ASSERT_EQ(recorded.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(recorded[i].enabled, expected[i].enabled) << "change " << i;
        EXPECT_EQ(recorded[i].beforeDrawCall, expected[i].beforeDrawCall) << "change " << i;
        if (expected[i].enabled) {
            expectRect(recorded[i].pixels, expected[i].pixels, "change");
        }
    }
    EXPECT_EQ(harness_.drawCalls().size(), 3u);
    EXPECT_EQ(QvScissorBox::getInstance()->getBoxCount(), 0u);
}

TEST_F(QvScissorBoxTest, LayerRectDefaultsToTheMiddleOfTheVisibleArea) {
    // Frame 640 × 360 over a 1280 × 720 design: the whole design area is visible.
    expectRect(QvLayerRect::create()->getVisibleRect(), Rect{384, 216, 512, 288}, "default");
    expectRect(QvLayerRect::create(1, 2, 3, 4)->getVisibleRect(), Rect{1, 2, 3, 4}, "given");
}

TEST_F(QvScissorBoxTest, HiddenLayerRectQueuesNothing) {
    engine::Scene* scene = engine::Scene::create();
    QvLayerRect* layer = QvLayerRect::create(0, 0, 100, 100);
    layer->addChild(engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}));
    layer->setVisible(false);
    scene->addChild(layer);
    harness_.runScene(scene);
    harness_.step();
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(harness_.drawCalls().empty());
}

}  // namespace

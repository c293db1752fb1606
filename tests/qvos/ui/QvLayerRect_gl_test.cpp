// QvLayerRect on the GLES2 back end in a headless EGL context: pixel probes show that children
// are drawn only inside the layer's rectangle (and inside every enclosing one), and that what
// is drawn afterwards is not clipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvLayerRect.h"
#include "qvos/ui/QvScissorBox.h"
#include "tests/engine/render/GLTestSupport.h"

namespace {

using engine::Color4B;
using engine::rendertest::GLHarness;
using engine::rendertest::Probe;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

class QvLayerRectGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = GLHarness::create(kWidth, kHeight, &error);
        if (!gl_) {
            GTEST_SKIP() << "no headless EGL context here: " << error;
        }
        harness_ = &gl_->harness();
    }
    void TearDown() override {
        QvScissorBox::destroyInstance();
        gl_.reset();
    }

    // Exact colours: the layers are opaque and unblended.
    static void expectProbes(const std::vector<Probe>& probes) {
        engine::rendertest::expectProbes(GLHarness::readBack(), probes, 0);
    }

    std::unique_ptr<GLHarness> gl_;
    engine::testing::EngineHarness* harness_ = nullptr;
};

TEST_F(QvLayerRectGLTest, ChildrenShowOnlyInsideTheRectangle) {
    engine::Scene* scene = engine::Scene::create();
    QvLayerRect* clip = QvLayerRect::create(20, 10, 40, 30);  // pixels x 20..59, y 10..39
    clip->addChild(engine::LayerColor::create(kRed, kWidth, kHeight));
    scene->addChild(clip);
    engine::LayerColor* after = engine::LayerColor::create(kGreen, 8, 8);
    after->setPosition(110, 80);
    scene->addChild(after);
    harness_->runScene(scene);

    expectProbes({
        {"inside", 40, 25, kRed},
        {"first pixel", 20, 10, kRed},
        {"last pixel", 59, 39, kRed},
        {"left of it", 19, 25, kBlack},
        {"right of it", 60, 25, kBlack},
        {"below it", 40, 9, kBlack},
        {"above it", 40, 40, kBlack},
        {"drawn afterwards, unclipped", 114, 84, kGreen},
    });
}

// The inner layer moves with its parent and is cut to the outer rectangle; the outer one's own
// children still show in the rest of it.
TEST_F(QvLayerRectGLTest, NestedLayersDrawOnlyWhereBothRectanglesAllow) {
    engine::Scene* scene = engine::Scene::create();
    QvLayerRect* outer = QvLayerRect::create(10, 10, 60, 50);  // x 10..69, y 10..59
    outer->addChild(engine::LayerColor::create(kRed, kWidth, kHeight));
    QvLayerRect* inner = QvLayerRect::create(0, 0, 40, 40);
    inner->setPosition(50, 40);  // world x 50..89, y 40..79 → cut to x 50..69, y 40..59
    inner->addChild(engine::LayerColor::create(kBlue, kWidth, kHeight));
    outer->addChild(inner);
    scene->addChild(outer);
    harness_->runScene(scene);

    expectProbes({
        {"outer only", 20, 20, kRed},
        {"both", 60, 50, kBlue},
        {"both, last pixel", 69, 59, kBlue},
        {"inner beyond the outer's right edge", 75, 50, kBlack},
        {"inner beyond the outer's top edge", 60, 65, kBlack},
        {"outer below the inner", 60, 35, kRed},
    });
}

TEST_F(QvLayerRectGLTest, ARectangleOutsideItsParentsShowsNothing) {
    engine::Scene* scene = engine::Scene::create();
    QvLayerRect* outer = QvLayerRect::create(0, 0, 30, 30);
    QvLayerRect* inner = QvLayerRect::create(60, 60, 20, 20);
    inner->addChild(engine::LayerColor::create(kBlue, kWidth, kHeight));
    outer->addChild(inner);
    scene->addChild(outer);
    harness_->runScene(scene);

    expectProbes({
        {"inside the inner rectangle", 70, 70, kBlack},
        {"inside the outer rectangle", 15, 15, kBlack},
    });
}

}  // namespace

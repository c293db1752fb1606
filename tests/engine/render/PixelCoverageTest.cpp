#include "engine/render/PixelCoverage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::CommandNode;
using rendertest::QuadNode;
using rendertest::rectQuad;

// Areas worked out by hand on squared paper.
TEST(PixelCoverage, QuadAreaInsideTheClip) {
    struct Case {
        const char* name;
        Vec2 corners[4];  // around the outline
        Rect clip;
        double area;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, {0, 0, 100, 100}, 200.0},
        {"half off the left edge", {{-10, 0}, {10, 0}, {10, 10}, {-10, 10}}, {0, 0, 100, 100},
         100.0},
        {"over a corner", {{90, 90}, {110, 90}, {110, 110}, {90, 110}}, {0, 0, 100, 100}, 100.0},
        {"outside", {{200, 0}, {210, 0}, {210, 10}, {200, 10}}, {0, 0, 100, 100}, 0.0},
        // A diamond of diagonal 20 around (50, 50): area 200; cut through its middle: 100.
        {"diamond", {{50, 40}, {60, 50}, {50, 60}, {40, 50}}, {0, 0, 100, 100}, 200.0},
        {"diamond halved", {{50, 40}, {60, 50}, {50, 60}, {40, 50}}, {0, 0, 50, 100}, 100.0},
        // Clockwise corners count the same.
        {"clockwise", {{10, 20}, {30, 20}, {30, 10}, {10, 10}}, {0, 0, 100, 100}, 200.0},
        {"empty clip", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, {5, 5, 0, 40}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PixelCoverage::clippedArea(c.corners, c.clip), c.area, 1e-6) << c.name;
    }
}

// Through the renderer: a frame of 200 × 100 pixels showing a design area of 100 × 50 (scale 2).
TEST(PixelCoverage, FrameOverdrawAfterTheScissor) {
    testing::EngineHarness harness(Size{200.f, 100.f}, Size{100.f, 50.f});
    Renderer& renderer = Director::getInstance().getRenderer();
    renderer.setCountCoverage(true);
    Scene* scene = Scene::create();
    DrawState colour;
    DrawState textured;
    textured.texture = 5;
    // The whole screen, then a quarter of it twice: 1.5 screens.
    scene->addChild(QuadNode::create(colour, {rectQuad(0.f, 0.f, 100.f, 50.f)}));
    scene->addChild(QuadNode::create(textured, {rectQuad(0.f, 0.f, 50.f, 25.f),
                                                rectQuad(50.f, 25.f, 50.f, 25.f)}));
    // The whole screen again, inside a scissor of the left 40 frame pixels: 0.2 screen more.
    CommandNode* clipped = CommandNode::create(
        [&renderer] { renderer.setScissor(true, Rect{0.f, 0.f, 40.f, 100.f}); },
        [&renderer] { renderer.setScissor(false, Rect{}); });
    clipped->addChild(QuadNode::create(textured, {rectQuad(0.f, 0.f, 100.f, 50.f)}));
    scene->addChild(clipped);
    harness.runScene(scene);
    harness.step();
    const PixelCoverage& coverage = renderer.getCoverageLastFrame();
    EXPECT_DOUBLE_EQ(coverage.framePixels(), 20000.0);
    EXPECT_NEAR(coverage.pixels() / coverage.framePixels(), 1.7, 1e-9);
    EXPECT_NEAR(coverage.pixelsByTexture().at(0), 20000.0, 1e-6);
    EXPECT_NEAR(coverage.pixelsByTexture().at(5), 10000.0 + 4000.0, 1e-6);
}

}  // namespace
}  // namespace engine

/*
 * Checks that a progress bar shows the right piece of a sprite, both in position and in texture
 * coordinates. A table of settings is run through getBarQuad() without drawing, then one bar is
 * drawn through the harness to check texture, colour and placement. A bar over a rotated, flipped
 * sheet frame is compared with the sprite's own quad, so the cut must follow the picture as shown
 * and not its layout in the page.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SheetTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Gets the harness and the sheet loading from the base, and adds one plain texture of known size
// so that the expected coordinates are easy to work out.
class ProgressTimerTest : public sheet_test::SheetTest {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, so the texture is made and released while
        // the base's setup is in place.
        SheetTest::SetUp();
        // Four bytes per texel, all 255: opaque white. A drawn colour then comes from the timer's
        // own colour and opacity alone.
        std::vector<unsigned char> texels(200 * 100 * 4, 255);
        texture_ = new Texture2D();
        ASSERT_TRUE(texture_->initWithData(texels.data(), static_cast<ssize_t>(texels.size()),
                                           PixelFormat::RGBA8888, 200, 100));
    }
    void TearDown() override {
        releaseAndNull(texture_);
        SheetTest::TearDown();
    }
    // The bar's picture: texels x 20..120, y 10..50 of a 200 × 100 texture (y down).
    Sprite* barSprite() { return Sprite::createWithTexture(texture_, Rect{20, 10, 100, 40}); }

    // The fixture holds the reference from new and gives it up in TearDown.
    Texture2D* texture_ = nullptr;  // kept across frames
};

struct BarCase {
    const char* name;
    Vec2 rate;
    Vec2 midpoint;
    bool reverse;
    float percentage;
    // True when nothing is visible; getBarQuad() then returns false and the four fractions are not
    // looked at.
    bool empty;
    float x0, x1, y0, y1;  // the visible part, in fractions of the picture (y up)
};

// Worked out from the bar rule: half-extent (1 − rate + alpha · rate) / 2 around the
// midpoint, shifted back inside 0..1.
const BarCase kBarCases[] = {
    {"left 0%", {1, 0}, {0, 0.5f}, false, 0, true, 0, 0, 0, 0},
    {"left 25%", {1, 0}, {0, 0.5f}, false, 25, false, 0, 0.25f, 0, 1},
    {"left 50%", {1, 0}, {0, 0.5f}, false, 50, false, 0, 0.5f, 0, 1},
    {"left 100%", {1, 0}, {0, 0.5f}, false, 100, false, 0, 1, 0, 1},
    {"right 25%", {1, 0}, {1, 0.5f}, false, 25, false, 0.75f, 1, 0, 1},
    {"centre 50%", {1, 0}, {0.5f, 0.5f}, false, 50, false, 0.25f, 0.75f, 0, 1},
    {"near right edge 50%", {1, 0}, {0.8f, 0.5f}, false, 50, false, 0.5f, 1, 0, 1},
    {"bottom 0%", {0, 1}, {0.5f, 0}, false, 0, true, 0, 0, 0, 0},
    {"bottom 25%", {0, 1}, {0.5f, 0}, false, 25, false, 0, 1, 0, 0.25f},
    {"bottom 50%", {0, 1}, {0.5f, 0}, false, 50, false, 0, 1, 0, 0.5f},
    {"bottom 100%", {0, 1}, {0.5f, 0}, false, 100, false, 0, 1, 0, 1},
    {"top 25%", {0, 1}, {0.5f, 1}, false, 25, false, 0, 1, 0.75f, 1},
    {"both axes 50%", {1, 1}, {0.5f, 0.5f}, false, 50, false, 0.25f, 0.75f, 0.25f, 0.75f},
    {"left reversed 25%", {1, 0}, {0, 0.5f}, true, 25, false, 0.75f, 1, 0, 1},
    {"bottom reversed 25%", {0, 1}, {0.5f, 0}, true, 25, false, 0, 1, 0.75f, 1},
    {"over 100% clamps", {1, 0}, {0, 0.5f}, false, 150, false, 0, 1, 0, 1},
};

// For "near right edge 50%" the half-extent is 0.5 / 2 = 0.25, so 0.8 gives 0.55 to 1.05; shifted
// back by 0.05 it becomes 0.5 to 1. An axis with rate 0 has half-extent 0.5 and shows in full
// wherever its midpoint is.
TEST_F(ProgressTimerTest, BarShowsTheRightPartOfThePicture) {
    for (const BarCase& c : kBarCases) {
        // Adds the row's name to any failure, as all rows share the same check lines.
        SCOPED_TRACE(c.name);
        ProgressTimer* timer = ProgressTimer::create(barSprite());
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->getContentSize(), (Size{100, 40}));
        timer->setBarChangeRate(c.rate);
        timer->setMidpoint(c.midpoint);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        // Read only after getBarQuad() has returned true.
        Quad q;
        if (c.empty) {
            EXPECT_FALSE(timer->getBarQuad(&q));
            continue;
        }
        ASSERT_TRUE(timer->getBarQuad(&q));
        const float eps = 1e-4f;
        EXPECT_NEAR(q.bl.position.x, 100 * c.x0, eps);
        EXPECT_NEAR(q.bl.position.y, 40 * c.y0, eps);
        EXPECT_NEAR(q.tr.position.x, 100 * c.x1, eps);
        EXPECT_NEAR(q.tr.position.y, 40 * c.y1, eps);
        EXPECT_NEAR(q.br.position.x, 100 * c.x1, eps);
        EXPECT_NEAR(q.tl.position.y, 40 * c.y1, eps);
        // Texture coordinates cut to match: u over texels 20..120 of 200, v over rows 50
        // (bottom) up to 10 (top) of 100.
        EXPECT_NEAR(q.bl.u, (20 + 100 * c.x0) / 200, eps);
        // For "left 25%" the right edge is at (20 + 25) / 200 = 0.225.
        EXPECT_NEAR(q.tr.u, (20 + 100 * c.x1) / 200, eps);
        EXPECT_NEAR(q.bl.v, (50 - 40 * c.y0) / 100, eps);
        // Subtracted because y runs up and rows run down: "bottom 25%" has its top edge at (50 -
        // 10) / 100 = 0.4.
        EXPECT_NEAR(q.tr.v, (50 - 40 * c.y1) / 100, eps);
    }
}

TEST_F(ProgressTimerTest, DrawsOneQuadWithTheSpritesTextureAndColour) {
    Scene* scene = Scene::create();
    harness_.runScene(scene);
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    timer->setBarChangeRate({1, 0});
    timer->setMidpoint({0, 0.5f});
    timer->setPercentage(50);
    timer->setPosition(200, 100);  // anchor in the middle: the picture starts at (150, 80)
    timer->setColor(Color3B{255, 0, 0});
    timer->setOpacity(51);
    scene->addChild(timer);
    harness_.step();
    const auto& calls = harness_.drawCalls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].quads.size(), 1u);
    EXPECT_EQ(calls[0].state.texture, texture_->getName());
    const Quad& q = calls[0].quads[0];
    EXPECT_EQ(q.bl.position, (Vec2{150, 80}));
    EXPECT_EQ(q.tr.position, (Vec2{200, 120}));
    // Premultiplied texture: red 255 · 51 / 255 = 51.
    EXPECT_EQ(q.bl.color, (Color4B{51, 0, 0, 51}));

    // An empty bar makes no draw call at all, not one with a quad of zero width.
    timer->setPercentage(0);
    harness_.step();
    EXPECT_TRUE(harness_.drawCalls().empty());
}

TEST_F(ProgressTimerTest, FullBarOfRotatedFlippedFrameIsTheSpritesOwnQuad) {
    // Needed first, because the sprite below is looked up by its frame name.
    loadAllSheets();
    Sprite* sprite = Sprite::createWithSpriteFrameName("rottrim.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedX(true);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setBarChangeRate({1, 0});
    // With rate 0 in y the height is always full, so a midpoint of 0 there changes nothing.
    timer->setMidpoint({0, 0});
    timer->setPercentage(100);
    Quad bar;
    ASSERT_TRUE(timer->getBarQuad(&bar));
    const Quad& whole = sprite->getQuad();
    // Compares corner by corner, so swapped corners fail even when the quad covers the same area.
    for (auto [got, want] : {std::pair{&bar.bl, &whole.bl}, std::pair{&bar.br, &whole.br},
                             std::pair{&bar.tl, &whole.tl}, std::pair{&bar.tr, &whole.tr}}) {
        EXPECT_EQ(got->position, want->position);
        EXPECT_FLOAT_EQ(got->u, want->u);
        EXPECT_FLOAT_EQ(got->v, want->v);
    }
    // Half of it: the left half of the picture as shown, wherever it sits in the page.
    timer->setPercentage(50);
    ASSERT_TRUE(timer->getBarQuad(&bar));
    EXPECT_FLOAT_EQ(bar.br.u, (whole.bl.u + whole.br.u) / 2);
    // Both u and v are averaged, because in a frame stored turned the picture's bottom edge can
    // run along v in the page.
    EXPECT_FLOAT_EQ(bar.br.v, (whole.bl.v + whole.br.v) / 2);
    EXPECT_EQ(bar.bl.position, whole.bl.position);
}

// A plain TEST has no fixture, so it starts its own harness.
TEST(ProgressTimer, NeedsASprite) {
    testing::EngineHarness harness;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine

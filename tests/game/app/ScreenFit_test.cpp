// How the screens fit what they lay out at design heights into a short visible area: the
// factor on each phone and tablet shape (1 wherever the visible area is 720 units high), and
// that a fitted layer maps a design height to the same place on screen as the packed-picture
// layout maps it, so a panel or grid keeps its place under the currency bar.
#include "game/app/ScreenFit.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Size;
using engine::Vec2;

TEST(ScreenFitTest, ShrinksByTheVisibleHeightOnlyOnScreensWiderThanTheDesign) {
    struct Case {
        Size frame;
        float scale;  // visible height / 720, the visible height being 1280 * H / W when cropped
    } cases[] = {
        {{1280.f, 720.f}, 1.f},
        {{960.f, 720.f}, 1.f},
        {{1920.f, 1200.f}, 1.f},
        {{2160.f, 1440.f}, 1.f},
        {{2340.f, 1080.f}, 1280.f * 1080.f / 2340.f / 720.f},
        {{2520.f, 1080.f}, 1280.f * 1080.f / 2520.f / 720.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        qv_screenResetForTests();
        qv_gateResetForTests();
        engine::testing::EngineHarness harness(c.frame);
        qv_gateSetDesignSize1280x720_960();
        EXPECT_NEAR(ScreenFit::scale(), c.scale, 1e-5f);
        EXPECT_EQ(ScreenFit::isShort(), c.scale < 1.f);

        engine::Layer* group = engine::Layer::create();
        ScreenFit::fit(group);
        EXPECT_NEAR(group->getScale(), c.scale, 1e-5f);
        // Heights: a point of the group lands where the layout puts a picture recorded at
        // the same design height; the group's centre stays the screen's centre.
        qv_gateAddPositionRecordOfPng1("probe.png1", Vec2{640.f, 680.f});
        const Vec2 picture = qv_gateGetPositionOfPng1InScreen("probe.png1");
        const Vec2 point = group->convertToWorldSpace(Vec2{640.f, 680.f});
        EXPECT_NEAR(point.y, picture.y, 2.f);  // the layout truncates twice to whole units
        const Vec2 centre = group->convertToWorldSpace(qv_vsCenter());
        EXPECT_NEAR(centre.x, qv_vsCenter().x, 1e-3f);
        EXPECT_NEAR(centre.y, qv_vsCenter().y, 1e-3f);
        EXPECT_EQ(ScreenFit::offset(1.f), Vec2::ZERO);
    }
    qv_screenResetForTests();
    qv_gateResetForTests();
}

}  // namespace

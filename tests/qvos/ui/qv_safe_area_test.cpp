// The cut-out inset: its text form as hosts take it on the command line, and the visible
// area the layout functions report once it is set (the strips converted from frame pixels to
// design points and left out), with png1 pictures mapped inside it.
#include "qvos/core/qv_safe_area.h"

#include <gtest/gtest.h>

#include "engine/testing/EngineHarness.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

class SafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv_screenResetForTests();
        qv_gateResetForTests();
    }
    void TearDown() override {
        qv_screenResetForTests();
        qv_gateResetForTests();
    }
};

TEST_F(SafeAreaTest, ParsesFourWholeNumbersAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        bool ok;
        QvSafeInset inset;
    } cases[] = {
        {"0,0,0,0", true, {0, 0, 0, 0}},
        {"120,0,36,48", true, {120, 0, 36, 48}},
        {"4096,1,2,3", true, {4096, 1, 2, 3}},
        {"4097,0,0,0", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,2,,4", false, {}},
        {"-1,0,0,0", false, {}},
        {"+1,0,0,0", false, {}},
        {" 1,0,0,0", false, {}},
        {"1,0,0,0 ", false, {}},
        {"1.5,0,0,0", false, {}},
        {"99999999999999999999,0,0,0", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QvSafeInset inset{7, 7, 7, 7};
        EXPECT_EQ(qv_safeInsetParse(c.text, &inset), c.ok);
        const QvSafeInset expected = c.ok ? c.inset : QvSafeInset{7, 7, 7, 7};
        EXPECT_EQ(inset.left, expected.left);
        EXPECT_EQ(inset.top, expected.top);
        EXPECT_EQ(inset.right, expected.right);
        EXPECT_EQ(inset.bottom, expected.bottom);
    }
    EXPECT_FALSE(qv_safeInsetParse("1,2,3,4", nullptr));
}

TEST_F(SafeAreaTest, VisibleAreaLeavesTheInsetOut) {
    // 2560 × 1440 frame on the 1280 × 720 design: 2 frame pixels per design point.
    EngineHarness harness(Size{2560.f, 1440.f}, Size{1280.f, 720.f});
    qv_gateSetDesignSize1280x720_960();
    EXPECT_EQ(qv_vsRect().origin, Vec2::ZERO);
    qv_safeInsetSet(QvSafeInset{200, 40, 0, 80});
    EXPECT_EQ(qv_vsOrigin(), (Vec2{100.f, 40.f}));
    EXPECT_EQ(qv_vsSize(), (Size{1180.f, 660.f}));
    EXPECT_EQ(qv_vsAt(1.f, 1.f), (Vec2{1280.f, 700.f}));
    // The gate's left edge (canvas x 160) now maps onto the inset's edge.
    qv_gateAddPositionRecordOfPng1("edge.png1", Vec2{160.f, 0.f});
    EXPECT_EQ(qv_gateGetPositionOfPng1InScreen("edge.png1"), (Vec2{100.f, 40.f}));

    // An inset that would leave nothing is ignored.
    qv_safeInsetSet(QvSafeInset{1500, 0, 1500, 0});
    EXPECT_EQ(qv_vsSize(), (Size{1280.f, 720.f}));
    qv_safeInsetSet(QvSafeInset{});
    EXPECT_EQ(qv_vsSize(), (Size{1280.f, 720.f}));
}

}  // namespace

// Design modes, gates and the visible-area helpers on a harness view of a chosen window size.

#include "qvos/ui/qv_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/WindowFrame.h"
#include "engine/testing/EngineHarness.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;

// The design mode, the gate and the frame preferences outlive a harness, so they are reset on both
// sides of each test.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { qv_screenResetForTests(); }
    void TearDown() override { qv_screenResetForTests(); }
};

struct ModeCase {
    const char* label;
    std::function<void()> choose;
    // The number qv_gateDesignMode() must report after choose() has run.
    int mode;
    Size window;
    Size design;
    Size gate;
    // In modes 0 and 1 the gate is centred in the design, as in (1280 - 960) / 2 = 160. In mode 2
    // only x is centred, (1280 - 1024) / 2 = 128 or (768 - 720) / 2 = 24, while y stays 0.
    Vec2 origin;
};

TEST_F(ScreenTest, EachModeGivesItsDesignSizeAndGate) {
    const ModeCase cases[] = {
        {"0 landscape",
         qv_gateSetDesignSize1280x720_960,
         0,
         {1280, 720},
         {1280, 720},
         {960, 720},
         {160, 0}},
        {"0 portrait",
         qv_gateSetDesignSize1280x720_960,
         0,
         {720, 1280},
         {720, 1280},
         {720, 960},
         {0, 160}},
        {"1 landscape",
         qv_gateSetDesignSize1280x720_1080,
         1,
         {1280, 720},
         {1280, 720},
         {1080, 720},
         {100, 0}},
        {"1 portrait",
         qv_gateSetDesignSize1280x720_1080,
         1,
         {720, 1280},
         {720, 1280},
         {720, 1080},
         {0, 100}},
        {"2 landscape",
         qv_gateSetDesignSize1280x768,
         2,
         {1280, 768},
         {1280, 768},
         {1024, 720},
         {128, 0}},
        {"2 portrait",
         qv_gateSetDesignSize1280x768,
         2,
         {768, 1280},
         {768, 1280},
         {720, 1024},
         {24, 0}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp() runs once for the whole table, so the gate kept from the previous case has to be
        // dropped here.
        qv_screenResetForTests();
        // The view starts with a 100 × 100 design, which no mode uses, so the sizes below can only
        // come from the setter.
        EngineHarness harness(c.window, Size{100.f, 100.f});
        EXPECT_FALSE(qv_gateDesignModeChosen());
        c.choose();
        EXPECT_TRUE(qv_gateDesignModeChosen());
        EXPECT_EQ(qv_gateDesignMode(), c.mode);
        EXPECT_EQ(qv_gateDesignSize(), c.design);
        // The setter applied it to the view, no border.
        EXPECT_EQ(harness.view().getDesignResolutionSize(), c.design);
        EXPECT_EQ(harness.view().getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
        EXPECT_EQ(qv_dsSize(), c.design);
        EXPECT_EQ(qv_gateSize(), c.gate);
        EXPECT_EQ(qv_gateOrigin(), c.origin);
    }
}

// Size and origin are each computed on first use and then kept; a first component of 0 counts as
// not yet computed. A portrait origin such as (0, 160) is therefore worked out anew at each call
// until its x is no longer 0.
TEST_F(ScreenTest, GateIsKeptUnlessItsFirstComponentIsZero) {
    EngineHarness harness(Size{720.f, 1280.f}, Size{720.f, 1280.f});
    EXPECT_EQ(qv_gateSize(), (Size{720.f, 960.f}));  // portrait, mode 0 at start
    EXPECT_EQ(qv_gateOrigin(), (Vec2{0.f, 160.f}));

    harness.view().setFrameSize(1280.f, 720.f);      // turned to landscape
    EXPECT_EQ(qv_gateSize(), (Size{720.f, 960.f}));  // kept
    EXPECT_EQ(qv_gateOrigin(), (Vec2{160.f, 0.f}));  // x was 0: computed again

    harness.view().setFrameSize(720.f, 1280.f);
    EXPECT_EQ(qv_gateOrigin(), (Vec2{160.f, 0.f}));  // now kept

    // Choosing another mode drops what was kept: its pictures are laid out in its own gate.
    harness.view().setFrameSize(1280.f, 720.f);
    qv_gateSetDesignSize1280x720_1080();
    EXPECT_EQ(qv_gateSize(), (Size{1080.f, 720.f}));
    EXPECT_EQ(qv_gateOrigin(), (Vec2{100.f, 0.f}));
}

TEST_F(ScreenTest, VisibleAreaHelpers) {
    // 960 × 720 window on the 1280 × 720 design: visible 960 × 720 at (160, 0).
    EngineHarness harness(Size{960.f, 720.f}, Size{1280.f, 720.f});
    // The height fits exactly, so the scale is 1 and the 1280-point width is cut by 160 on each
    // side.
    EXPECT_EQ(qv_vsSize(), (Size{960.f, 720.f}));
    // A size scales by the fractions alone: 960 × 0.5 = 480 and 720 × 0.25 = 180.
    EXPECT_EQ(qv_vsSize(0.5f, 0.25f), (Size{480.f, 180.f}));
    EXPECT_EQ(qv_vsOrigin(), (Vec2{160.f, 0.f}));
    EXPECT_EQ(qv_vsRect().origin, (Vec2{160.f, 0.f}));
    EXPECT_EQ(qv_vsRect().size, (Size{960.f, 720.f}));
    // A place also adds the origin: 160 + 960 × 0.25 = 400. In the same way qv_vsX(0.5f) below
    // gives 160 + 480 = 640, while qv_vsWidth(0.5f) stays 480.
    EXPECT_EQ(qv_vsAt(0.25f, 0.5f), (Vec2{400.f, 360.f}));
    EXPECT_EQ(qv_vsAt(Vec2{1.f, 1.f}), (Vec2{1120.f, 720.f}));
    EXPECT_EQ(qv_vsCenter(), (Vec2{640.f, 360.f}));
    EXPECT_EQ(qv_vsWidth(), 960.f);
    EXPECT_EQ(qv_vsHeight(), 720.f);
    EXPECT_EQ(qv_vsWidth(0.5f), 480.f);
    EXPECT_EQ(qv_vsHeight(0.5f), 360.f);
    EXPECT_EQ(qv_vsX(), 160.f);
    EXPECT_EQ(qv_vsY(), 0.f);
    EXPECT_EQ(qv_vsX(0.5f), 640.f);
    EXPECT_EQ(qv_vsY(0.25f), 180.f);
    // The qv_ds helpers cover the whole design, including the strips the window cuts off.
    EXPECT_EQ(qv_dsOrigin(), Vec2::ZERO);
    EXPECT_EQ(qv_dsCenter(), (Vec2{640.f, 360.f}));
    EXPECT_EQ(qv_dsWidth(), 1280.f);
    EXPECT_EQ(qv_dsHeight(), 720.f);
}

// A desktop window that records what the framework asks of it.
class RecordingWindow : public engine::WindowFrame {
public:
    void setTitle(const std::string& title) override { titles.push_back(title); }
    // Records the request without resizing the view; the test reports the new size itself when it
    // wants the change to take effect.
    void setFrameSize(const Size& pixels) override { sizes.push_back(pixels); }
    void centreOnDesktop() override { ++centrings; }

    std::vector<std::string> titles;
    std::vector<Size> sizes;
    int centrings = 0;
};

TEST_F(ScreenTest, WindowFrameOperationsChangeNothingWithoutAWindow) {
    EngineHarness harness(Size{1300.f, 650.f}, Size{1280.f, 720.f});
    // The preference is stored and can be read back, but with no window attached the view keeps
    // its 1300 × 650.
    qv_frameSetLandscape(false, Size{400.f, 700.f});
    EXPECT_TRUE(qv_frameIsLandscape());  // the window decides, not the preference
    EXPECT_FALSE(qv_frameGetPreferredLandscape());
    EXPECT_EQ(qv_frameGetPreferredSize(), (Size{400.f, 700.f}));
    EXPECT_EQ(harness.view().getFrameSize(), (Size{1300.f, 650.f}));

    qv_frameSetTitle("Zorblix");
    EXPECT_STREQ(qv_frameGetTitle(), "Zorblix");
    // Both zoom calls are dropped without a window, so the factor stays 1 and does not become 2.
    qv_frameSetZoomFactor(2.f);
    qv_frameSwitchZoom();
    EXPECT_FALSE(qv_frameIsZoom());
    EXPECT_EQ(qv_frameGetZoomFactor(), 1.f);

    harness.view().setFrameSize(650.f, 1300.f);
    EXPECT_FALSE(qv_frameIsLandscape());
    // Fits the design to the way the window now stands: 650 × 1300 is portrait, so 1280 × 720
    // becomes 720 × 1280.
    qv_frameUpdate();
    EXPECT_EQ(harness.view().getDesignResolutionSize(), (Size{720.f, 1280.f}));
}

TEST_F(ScreenTest, WindowFrameOperationsReachTheDesktopWindow) {
    EngineHarness harness(Size{1300.f, 650.f}, Size{1280.f, 720.f});
    RecordingWindow window;
    harness.view().setWindowFrame(&window);
    // The host reports every size it was asked for back to the view, as SDL does.
    auto applied = [&] {
        ASSERT_FALSE(window.sizes.empty());
        harness.view().setFrameSize(window.sizes.back().width, window.sizes.back().height);
    };

    qv_frameSetTitle("Zorblix");
    ASSERT_EQ(window.titles.size(), 1u);
    EXPECT_EQ(window.titles.back(), "Zorblix (1300x650)");
    qv_frameSetTitle("\xD6\xD0");  // GBK text reaches the window as UTF-8
    EXPECT_EQ(window.titles.back(), "\xE4\xB8\xAD (1300x650)");
    qv_frameSetTitle("Zorblix");

    // 780 / 650 = 1.2: the window grows to 1560 × 780, is centred and retitled.
    qv_frameSwitchZoom();
    EXPECT_TRUE(qv_frameIsZoom());
    EXPECT_FLOAT_EQ(qv_frameGetZoomFactor(), 1.2f);
    EXPECT_EQ(window.sizes.back(), (Size{1560.f, 780.f}));
    EXPECT_EQ(window.centrings, 1);
    // The title shows the size before zooming together with the percentage, and not the enlarged
    // 1560 × 780.
    EXPECT_EQ(window.titles.back(), "Zorblix (1300x650, 120%)");
    applied();
    // The second switch goes back to factor 1, so the size is the unzoomed one and the percentage
    // leaves the title.
    qv_frameSwitchZoom();
    EXPECT_FALSE(qv_frameIsZoom());
    EXPECT_EQ(window.sizes.back(), (Size{1300.f, 650.f}));
    EXPECT_EQ(window.centrings, 2);
    EXPECT_EQ(window.titles.back(), "Zorblix (1300x650)");
    applied();

    // A preferred portrait size turns the window; zooming then fits its height into 780.
    qv_frameSetLandscape(false, Size{1280.f, 720.f});
    EXPECT_EQ(window.sizes.back(), (Size{720.f, 1280.f}));
    applied();
    EXPECT_FALSE(qv_frameIsLandscape());
    qv_frameSwitchZoom();
    // The target height is 780 again, but this window is taller than that, so the zoom shrinks it.
    EXPECT_FLOAT_EQ(qv_frameGetZoomFactor(), 780.f / 1280.f);
    EXPECT_EQ(window.sizes.back(), (Size{439.f, 780.f}));  // 720 × 0.609375 = 438.75
    EXPECT_EQ(window.titles.back(), "Zorblix (720x1280, 61%)");
    applied();
    // Turning back keeps the size and the zoom.
    qv_frameSetLandscape(true);
    EXPECT_EQ(window.sizes.back(), (Size{780.f, 439.f}));
    applied();
    EXPECT_TRUE(qv_frameIsLandscape());

    qv_frameSetZoomFactor(0.f);  // not a zoom: ignored
    EXPECT_FLOAT_EQ(qv_frameGetZoomFactor(), 780.f / 1280.f);
    qv_frameSetDestopCenter();
    // Three of these come from the zoom switches and one from the call above; turning the window
    // and the ignored factor of 0 centre nothing.
    EXPECT_EQ(window.centrings, 4);
    // The view holds a plain pointer to the local window, which is destroyed before the harness,
    // so it is detached first.
    harness.view().setWindowFrame(nullptr);
}

}  // namespace

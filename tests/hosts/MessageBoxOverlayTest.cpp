// The desktop window's dialogs, driven on the null renderer through GLView as a player's clicks
// arrive: a box shows over the running scene without stopping its frames, takes the touches
// while shown, and goes with a click on its button, making way for the next one waiting; a
// dialog answered with a key or closed by its timer leaves the screen too.
#include "desktop/MessageBoxOverlay.h"

#include "desktop/DesktopDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "hosts/common/QvDesktopHost.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_platform_log.h"

namespace {

using namespace engine;

// Queues dialogs through the host, then steps the harness so that the overlay shows them and taps
// can reach their buttons. Taps aim at the areas the overlay reports, and a further step follows
// each answer before the state is read again. The count of pending dialogs includes the one on
// screen, so two queued boxes read 2 until the first is dismissed. A touch listener on the scene
// and a recording link opener show what gets past a dialog and what an answer sets off.
class MessageBoxOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv_platformLogSetSink([](int, const char*, const char*) {});
        host_.setLinkOpener([this](const std::string& url) { opened_.push_back(url); });
        qv_hostSet(&host_);
        Scene* scene = Scene::create();
        // A game touch listener on the scene: it must hear nothing while a box is shown.
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, and the counter goes up once per press, so a single
        // leaked tap is enough to fail a test.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++gameTouches_;
            return true;
        };
        Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene);
        harness_.runScene(scene);
        overlay_ = MessageBoxOverlay::install(host_, dialogs_);
    }
    void TearDown() override {
        // The director outlives the fixture, so its notification node and the global host pointer
        // are cleared here, while the members they could lead to still exist.
        Director::getInstance().setNotificationNode(nullptr);
        qv_hostSet(nullptr);
        qv_platformLogSetSink(nullptr);
    }

    // EXPECT_GT records a failure but does not leave the function, and ASSERT_GT cannot be used
    // where a value is returned. The explicit size check therefore keeps the index in range.
    Vec2 centreOfButton(size_t index) {
        const std::vector<Rect> areas = overlay_->buttonAreas();
        EXPECT_GT(areas.size(), index);
        if (areas.size() <= index) {
            return Vec2::ZERO;
        }
        const Rect& r = areas[index];
        return {r.getMidX(), r.getMidY()};
    }

    // Declared first, so the engine is up before the host and dialogs are built and goes down
    // after them.
    engine::testing::EngineHarness harness_;
    QvDesktopHost host_;
    DesktopDialogs dialogs_;
    MessageBoxOverlay* overlay_ = nullptr;
    int gameTouches_ = 0;
    std::vector<std::string> opened_;
};

TEST_F(MessageBoxOverlayTest, BoxesShowOneAfterTheOtherAndTakeTheTouchesUntilDismissed) {
    qv_msgBoxUTF8("文件损坏", "%s: %s", "p1.png", "PNG pixels: read beyond end of data");
    qv_msgBoxUTF8("找不到图片", "%s", "p7-03-01.png1");
    EXPECT_EQ(overlay_->pending(), 2u) << "the call returned at once, both wait";

    const unsigned long long before = Director::getInstance().getTotalFrames();
    harness_.step(3);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), before + 3) << "frames go on";
    ASSERT_EQ(overlay_->buttonAreas().size(), 1u) << "a message box has one button";
    EXPECT_GT(overlay_->getChildrenCount(), 0u);

    harness_.tap(Vec2{30.f, 30.f});  // beside the panel: taken, not dismissed
    harness_.step();
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(overlay_->pending(), 2u);

    // The button area is read again for each tap, because after the step it belongs to the next
    // box, whose panel may be laid out differently.
    harness_.tap(centreOfButton(0));
    harness_.step();
    EXPECT_EQ(overlay_->pending(), 1u);
    harness_.tap(centreOfButton(0));
    harness_.step();
    EXPECT_EQ(overlay_->pending(), 0u);
    EXPECT_EQ(gameTouches_, 0);

    harness_.tap(Vec2{640.f, 360.f});
    EXPECT_EQ(gameTouches_, 1) << "with no box left the game hears the player again";
}

TEST_F(MessageBoxOverlayTest, AConfirmationOpensItsLinkOnlyWhenAccepted) {
    host_.doConfirmURLOnGL("More games", "Open the store?", "https://example.org/a", "Yes", "No");
    // The two links differ only in their last letter, so the recorded one tells which confirmation
    // was accepted.
    host_.doConfirmURLOnGL("More games", "Open the store?", "https://example.org/b", "Yes", "No");
    harness_.step();
    ASSERT_EQ(overlay_->buttonAreas().size(), 2u);
    harness_.tap(centreOfButton(1));  // "No"
    harness_.step();
    EXPECT_TRUE(opened_.empty());
    // The first dialog went with "No", so index 0 is now the "Yes" of the second one.
    harness_.tap(centreOfButton(0));  // "Yes"
    harness_.step();
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/b"});
    EXPECT_EQ(overlay_->pending(), 0u);
}

TEST_F(MessageBoxOverlayTest, APressThatSlidesOffTheButtonDismissesNothing) {
    qv_msgBoxUTF8("title", "text");
    harness_.step();
    const Vec2 ok = centreOfButton(0);
    harness_.press(ok);
    // The finger goes down on the button but comes up 200 units away from it, and a press counts
    // only if it also ends on the button.
    harness_.move(Vec2{ok.x, ok.y + 200.f});
    harness_.release(Vec2{ok.x, ok.y + 200.f});
    harness_.step();
    EXPECT_EQ(overlay_->pending(), 1u);
}

TEST_F(MessageBoxOverlayTest, ADialogAnsweredWithAKeyOrClosedByItsTimerLeavesTheScreen) {
    host_.doConfirmURLOnGL("More games", "Open the store?", "https://example.org/c", "Yes", "No");
    host_.doShowAdmobGL();
    harness_.step();
    EXPECT_EQ(overlay_->pending(), 2u);
    // The key answers the dialog in front, the confirmation, and leaves the ad queued behind it.
    EXPECT_TRUE(dialogs_.answer(true));  // the Y key
    harness_.step();
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/c"});
    EXPECT_EQ(overlay_->pending(), 1u);
    EXPECT_TRUE(host_.isShowingAdmobGL());
    // The time is handed over directly, a tenth of a second past the limit, so the test need not
    // step through the ad's whole duration.
    dialogs_.update(DesktopDialogs::kInterstitialSeconds + 0.1f);
    harness_.step();
    EXPECT_EQ(overlay_->pending(), 0u);
    EXPECT_FALSE(host_.isShowingAdmobGL());
}

}  // namespace

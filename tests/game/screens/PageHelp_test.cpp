// The help screen on the real "p16-" pictures, stepped at fixed dt: its two pictures in
// place, the back button's slide from the right edge and its breathing, the menu music, and
// the way back to the main menu.

#include "game/screens/PageHelp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

class PageHelpTest : public MenuScreenFixture {
protected:
    PageHelp* showHelp() { return show<PageHelp>(PageHelp::createScene()); }
};

TEST_F(PageHelpTest, InstructionsStandOverTheirBackground) {
    PageHelp* page = showHelp();
    ASSERT_NE(page, nullptr);
    std::vector<QvSprite*> pictures;
    for (engine::Node* child : page->getChildren()) {
        if (auto* sprite = dynamic_cast<QvSprite*>(child)) {
            pictures.push_back(sprite);
        }
    }
    ASSERT_EQ(pictures.size(), 2u);
    // The background covers the whole canvas, centred on the visible area; the instructions
    // are drawn after it, at their design place.
    EXPECT_EQ(pictures[0]->getContentSize(), (engine::Size{1280.f, 720.f}));
    EXPECT_EQ(pictures[0]->getPosition(), qv_vsCenter());
    EXPECT_EQ(pictures[1]->getContentSize(), qv_gateGetSizeOfPng1("p16-02.png1"));
    EXPECT_EQ(pictures[1]->getPosition(), qv_gateGetPositionOfPng1InScreen("p16-02.png1"));
    EXPECT_EQ(page->getBackButton()->getParent(), page);
    EXPECT_TRUE(host.calls.empty()) << "a picture of the help screen could not be found";
}

TEST_F(PageHelpTest, BackButtonSlidesInFromTheRightThenBreathes) {
    PageHelp* page = showHelp();
    ASSERT_NE(page, nullptr);
    QvMenu* back = page->getBackButton();
    ASSERT_NE(back, nullptr);
    const Vec2 target = qv_gateGetPositionOfPng1InScreen("p16-03.png1");
    const float half = qv_gateGetSizeOfPng1("p16-03.png1").width / 2.f;
    EXPECT_FLOAT_EQ(back->getPositionX(), qv_vsX() + qv_vsWidth() + half);
    EXPECT_FLOAT_EQ(back->getPositionY(), target.y);
    harness().step(15);
    EXPECT_GT(back->getPositionX(), target.x + 1.f) << "arrived early";
    harness().step(3);
    EXPECT_NEAR(back->getPositionX(), target.x, 1e-3f);
    EXPECT_NEAR(back->getPositionY(), target.y, 1e-3f);
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(back->getScaleX(), 1.f) << "breathes from 0.4 s only";
    stepSeconds(1.f);
    EXPECT_NEAR(back->getScaleX(), 1.07f, 1e-3f);
    EXPECT_NEAR(back->getScaleY(), 0.93f, 1e-3f);
    stepSeconds(1.f);
    EXPECT_NEAR(back->getScaleX(), 1.f, 1e-3f);
}

TEST_F(PageHelpTest, MenuMusicStartsOnlyWhenItIsNotAlreadyPlaying) {
    PageData* data = PageData::getInstance();
    showHelp();
    EXPECT_TRUE(data->menuMusicOn);
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3"), 1);
    EXPECT_TRUE(audio().isMusicPlaying());
    showHelp();
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3"), 1);
}

TEST_F(PageHelpTest, MainMenuToHelpAndBackWithAClickEachWay) {
    PageMain* menu = show<PageMain>(PageMain::createScene());
    ASSERT_NE(menu, nullptr);
    stepSeconds(1.2f);
    harness().tap(menu->getChildByTag(PageMain::kHelpTag)->getPosition());
    harness().step();
    ASSERT_STREQ(runningSceneName(), "PageHelp");
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav"), 1);

    auto* help = screenOf<PageHelp>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(help, nullptr);
    // Only one scene at a time, and the help screen's button answers now.
    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageHelp");
    stepSeconds(0.3f);
    harness().tap(help->getBackButton()->getPosition());
    harness().step();
    EXPECT_STREQ(runningSceneName(), "PageMain");
    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageMain");
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav"), 2);
    // The menu music went on through both screens without a restart.
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3"), 1);
}

}  // namespace

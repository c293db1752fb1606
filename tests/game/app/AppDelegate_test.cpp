// The application's start-up on the packed resources: the framework is started, the audio
// player follows the player state, the main menu runs on the GL view qv_init made, the game's
// settings reach the framework, and background and foreground only stop and start the frame
// loop.

#include "game/app/AppDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameResourcesFixture.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_base64.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_init.h"
#include "qvos/ui/qv_scene.h"

namespace {

// Start-up's heartbeat and the foreground's ad request are recorded instead of sent.
class AppDelegateTest : public GameResourcesFixture {
protected:
    void SetUp() override {
        GameResourcesFixture::SetUp();
        QvOnlineServices services;
        services.sendHeartBeat = [this] { ++heartbeats_; };
        services.showAdEx = [this](bool, bool, bool, bool, bool) { ++adRequests_; };
        qv_initSetOnlineServices(services);
    }

    int heartbeats_ = 0;
    int adRequests_ = 0;
};

TEST_F(AppDelegateTest, LaunchStartsTheFrameworkAndRunsTheMainMenuOnTheExistingView) {
    engine::Director& director = engine::Director::getInstance();
    engine::GLView* view = director.getOpenGLView();
    // Values unlike the game's, so that start-up visibly sets its own.
    director.setAnimationInterval(0.5f);
    view->setDesignResolutionSize(640.f, 480.f, engine::ResolutionPolicy::EXACT_FIT);

    AppDelegate app;
    ASSERT_TRUE(app.finishLaunching());
    harness().step();

    EXPECT_TRUE(qv_initIsDone());
    EXPECT_EQ(heartbeats_, 1);
    EXPECT_EQ(director.getOpenGLView(), view) << "a second GL view was made";
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.f / 60.f);
    // The framework's design resolution, and no message box: the packaged files are sound.
    EXPECT_EQ(view->getDesignResolutionSize(), (engine::Size{1280.f, 720.f}));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
    EXPECT_TRUE(host_.calls.empty())
        << host_.calls.front().method << " " << host_.calls.front().args.back();

    auto* scene = dynamic_cast<QvScene*>(director.getRunningScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getSceneName(), "PageMain");
    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageMain");
    // The menu layer, and under it the touch catcher the menu adds to its scene.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<PageMain*>(scene->getChildren().back()), nullptr);
}

TEST_F(AppDelegateTest, SoundAndMusicQueriesReadThePlayerStateOnEveryCall) {
    AppDelegate app;
    ASSERT_TRUE(app.finishLaunching());
    QvPlayer* player = QvPlayer::getInstance();
    PageData* data = PageData::getInstance();

    // First start: both switches on.
    EXPECT_TRUE(player->isSoundEnable());
    EXPECT_TRUE(player->isMusicEnable());
    EXPECT_NE(player->playEffect("music/menu.wav"), 0u);

    data->musicOn = 0;
    EXPECT_FALSE(player->isMusicEnable());
    EXPECT_TRUE(player->isSoundEnable());
    data->soundOn = 0;
    EXPECT_FALSE(player->isSoundEnable());
    EXPECT_EQ(player->playEffect("music/menu.wav"), 0u);
    data->musicOn = 1;
    data->soundOn = 1;
    EXPECT_TRUE(player->isMusicEnable());
    EXPECT_TRUE(player->isSoundEnable());
}

TEST_F(AppDelegateTest, BackgroundAndForegroundStopAndRestartTheFrameLoop) {
    AppDelegate app;
    ASSERT_TRUE(app.finishLaunching());
    harness().step();
    engine::Director& director = engine::Director::getInstance();

    for (int round = 0; round < 2; ++round) {
        app.enterBackground();
        EXPECT_TRUE(director.isAnimationStopped());
        const unsigned long long frames = director.getTotalFrames();
        harness().step(5);
        EXPECT_EQ(director.getTotalFrames(), frames) << "frames drawn in the background";

        app.enterForeground();
        EXPECT_FALSE(director.isAnimationStopped());
        harness().step(5);
        EXPECT_EQ(director.getTotalFrames(), frames + 5);
    }
    // The framework's own foreground hook asks for an ad each time; the game adds nothing.
    EXPECT_EQ(adRequests_, 2);
    EXPECT_STREQ(dynamic_cast<QvScene*>(director.getRunningScene())->getSceneName(), "PageMain");
}

TEST_F(AppDelegateTest, SettingsCallbackHandsAStoreLinkAndScrambledAdIdentifiers) {
    EXPECT_EQ(qv_get_app_name(), "Zorblix");
    EXPECT_NE(qv_get_app_url().find("details?id="), std::string::npos) << qv_get_app_url();

    // Scrambled texts of 32 and 56 characters that unscramble to the network's hexadecimal
    // app id (24 digits) and signature (40 digits).
    struct Case {
        std::string scrambled;
        size_t scrambledLength, plainLength;
    };
    const Case cases[] = {{qv_get_cb_key(), 32, 24}, {qv_get_cb_sign(), 56, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.scrambled.size(), c.scrambledLength) << c.scrambled;
        const std::string plain = qv_base64DecodeString(c.scrambled);
        EXPECT_EQ(plain.size(), c.plainLength) << c.scrambled;
        EXPECT_EQ(plain.find_first_not_of("0123456789abcdef"), std::string::npos) << plain;
    }
    EXPECT_TRUE(host_.calls.empty()) << "the framework complained about the settings";
}

}  // namespace

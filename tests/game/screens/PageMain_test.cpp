// The main menu on the real pictures, stepped at fixed dt: the particles, the title's drop
// and wobble, the tap picture's pop and blink, the four buttons sliding in and breathing, the
// sound switch (both flags, the mark, the music), what each button does, and that a touch
// anywhere else goes to the level selection at once with the click sound.

#include "game/screens/PageMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "engine/platform/AudioEngine.h"
#include "game/app/TouchLayer.h"
#include "game/state/PageData.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvMenuAndroidPrivacyPolicy.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_share.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

// Indexed by tag minus 1: tag 1 uses p1-04.png1 and tag 4 uses p1-07.png1, so the order here must
// follow the button tags.
const char* const kButtonPictures[4] = {"p1-04.png1", "p1-05.png1", "p1-06.png1", "p1-07.png1"};

class PageMainTest : public MenuScreenFixture {
protected:
    // Builds a new scene on each call, so calling it again inside a test starts the animations
    // from zero. The blink check below relies on that.
    PageMain* showMain() { return show<PageMain>(PageMain::createScene()); }

    // Gives null both when no child carries the tag and when that child is not a QvMenu, so one
    // null check covers presence and type.
    static QvMenu* button(PageMain* page, int tag) {
        return dynamic_cast<QvMenu*>(page->getChildByTag(tag));
    }

    // The screen's own pictures at z-order 0 in the order they were added: title, tap picture.
    static std::vector<QvSprite*> pictures(PageMain* page) {
        std::vector<QvSprite*> found;
        // The z-order test keeps out sprites on other layers, such as the sound-off mark, which
        // sits one step above its button. Tests use index 0 for the title and 1 for the tap
        // picture, so another sprite added at z-order 0 would upset them.
        for (engine::Node* child : page->getChildren()) {
            auto* sprite = dynamic_cast<QvSprite*>(child);
            if (sprite && child->getLocalZOrder() == 0) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    // The place returned is the picture's centre. A node anchored elsewhere needs it shifted
    // first, as the title test does by taking off half the height.
    static Vec2 designPlace(const char* picture) {
        return qv_gateGetPositionOfPng1InScreen(picture);
    }
};

TEST_F(PageMainTest, ParticlesFallFromTheTopCentreWithTheirOwnPictures) {
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    std::vector<QvParticle*> emitters;
    for (engine::Node* child : page->getChildren()) {
        if (auto* particles = dynamic_cast<QvParticle*>(child)) {
            emitters.push_back(particles);
        }
    }
    ASSERT_EQ(emitters.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("emitter " + std::to_string(k + 1));
        QvParticle* particles = emitters[k];
        EXPECT_EQ(particles->getPosition(), qv_vsAt(0.5f, 1.f));
        EXPECT_EQ(particles->getAnchorPoint(), (Vec2{0.5f, 1.f}));
        // With self-removal on, an emitter would drop out of the child list once it ran dry.
        EXPECT_FALSE(particles->isAutoRemoveOnFinish());
        // Emitter index k goes with picture k + 1: k = 0 is compared with p1-01-01.png1 and k = 3
        // with p1-01-04.png1. Texture and rectangle are both compared because pictures cut from
        // one sheet would share the texture.
        QvSprite* picture = QvSprite::create("p1-01-0" + std::to_string(k + 1) + ".png1");
        // Without this check a missing picture and an emitter without a texture would compare
        // equal as two nulls.
        ASSERT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(particles->getTexture(), picture->getTexture());
        EXPECT_EQ(particles->getTextureRect(), picture->getTextureRect());
    }
    // Four different pictures, not one picture four times.
    EXPECT_NE(emitters[0]->getTextureRect(), emitters[1]->getTextureRect());
    EXPECT_TRUE(host.calls.empty()) << "a picture of the menu could not be found";
}

TEST_F(PageMainTest, TitleDropsFromTheTopEdgeSquashedThenWobbles) {
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(pictures(page).size(), 2u);
    QvSprite* title = pictures(page)[0];
    const float height = qv_gateGetSizeOfPng1("p1-02.png1").height;
    // Standing on its bottom edge at the same place on screen as designed.
    const Vec2 target = designPlace("p1-02.png1") - Vec2{0.f, height / 2.f};
    EXPECT_EQ(title->getAnchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_FLOAT_EQ(title->getPositionX(), target.x);
    EXPECT_NEAR(title->getPositionY(), qv_vsY() + qv_vsHeight(), 8.f);
    // target.y plus half the height is the designed centre, so the title has to start above its
    // final place and not merely near the top edge.
    EXPECT_GT(title->getPositionY(), target.y + height / 2.f);

    // The steps add up: landing squashed at 0.3 s, tall at 0.8 s, wide at 1.3 s. From there each
    // half of the wobble takes 0.5 s.
    stepSeconds(0.3f);
    EXPECT_NEAR(title->getPositionX(), target.x, 1e-3f);
    EXPECT_NEAR(title->getPositionY(), target.y, 1e-3f);
    EXPECT_NEAR(title->getScaleX(), 1.2f, 1e-3f);
    EXPECT_NEAR(title->getScaleY(), 0.6f, 1e-3f);
    stepSeconds(0.5f);
    EXPECT_NEAR(title->getScaleX(), 0.95f, 1e-3f);
    EXPECT_NEAR(title->getScaleY(), 1.05f, 1e-3f);
    stepSeconds(0.5f);
    EXPECT_NEAR(title->getScaleX(), 1.05f, 1e-3f);
    EXPECT_NEAR(title->getScaleY(), 0.95f, 1e-3f);
    // The wobble goes on: a minute later it still swings between the two squashes.
    stepSeconds(60.f);
    // One full wobble lasts 1 s, so 60 s are 60 whole cycles and the title is back in the wide
    // phase it had at 1.3 s. A wrong period or a stopped action would show up here.
    EXPECT_NEAR(title->getScaleX(), 1.05f, 1e-3f);
    EXPECT_NEAR(title->getPositionY(), target.y, 1e-3f);
}

TEST_F(PageMainTest, TapPicturePopsUpAfterAPauseThenPulsesAndBlinks) {
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    QvSprite* tap = pictures(page).at(1);
    EXPECT_EQ(tap->getPosition(), designPlace("p1-03.png1"));
    struct Step {
        float seconds;  // time since the screen was built
        float scale;
    };
    // The scale stays 0 until 0.3 s, overshoots to 1.2 at 0.8 s, dips to 0.85, rises to 1.1 at 1.3
    // s, then swings between 0.95 and 1 with 0.5 s for each way.
    const Step steps[] = {{0.f, 0.f},   {0.3f, 0.f},   {0.8f, 1.2f}, {1.05f, 0.85f},
                          {1.3f, 1.1f}, {1.8f, 0.95f}, {2.3f, 1.f},  {2.8f, 0.95f}};
    float now = 0.f;
    for (const Step& s : steps) {
        SCOPED_TRACE("at " + std::to_string(s.seconds) + " s");
        // Only the difference to the previous entry is stepped, for example 0.25 s from 0.8 to
        // 1.05, so the table must stay in ascending time order.
        stepSeconds(s.seconds - now);
        now = s.seconds;
        EXPECT_NEAR(tap->getScaleX(), s.scale, 1e-3f);
        EXPECT_NEAR(tap->getScaleY(), s.scale, 1e-3f);
    }
    // Blinking: 255 -> 100 -> 255 every 0.4 s, for ever.
    tap = pictures(showMain()).at(1);
    stepSeconds(0.4f);
    EXPECT_EQ(tap->getOpacity(), 100);
    stepSeconds(0.2f);
    EXPECT_EQ(tap->getOpacity(), 255);
    // 0.4 + 0.2 + 39.8 = 40.4 s, which is 100 blinks of 0.4 s after the first low point, so the
    // opacity must be at its low again.
    stepSeconds(39.8f);
    EXPECT_EQ(tap->getOpacity(), 100);
}

TEST_F(PageMainTest, ButtonsSlideInFromTheSidesArriveTogetherAndBreathe) {
    struct Case {
        int tag;
        bool fromLeft;
        float delay;
    };
    // The outer delays differ but the arrival is common: tags 1 and 4 leave at 0.9 s and travel
    // 0.3 s, tags 2 and 3 leave at 0.8 s and travel 0.4 s, and all are in place at 1.2 s.
    const Case cases[] = {{1, true, 0.9f}, {2, true, 0.8f}, {3, false, 0.8f}, {4, false, 0.9f}};
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    // The centre starts half a width beyond the screen edge, so the button is just out of sight. A
    // button 100 wide on a visible area starting at x = 0 begins at -50 on the left.
    auto startX = [](const Case& c) {
        const float half = qv_gateGetSizeOfPng1(kButtonPictures[c.tag - 1]).width / 2.f;
        return c.fromLeft ? qv_vsX() - half : qv_vsX() + qv_vsWidth() + half;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.tag));
        QvMenu* b = button(page, c.tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getParent(), page);
        EXPECT_EQ(b->getContentSize(), qv_gateGetSizeOfPng1(kButtonPictures[c.tag - 1]));
        EXPECT_FLOAT_EQ(b->getPositionX(), startX(c));
        EXPECT_FLOAT_EQ(b->getPositionY(), designPlace(kButtonPictures[c.tag - 1]).y);
    }
    // 0.8 s: every button still off screen where it started (the early ones only now set off).
    stepSeconds(0.8f);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(button(page, c.tag)->getPositionX(), startX(c)) << "button " << c.tag;
    }
    // 0.85 s: the buttons of 0.8 s are on their way, those of 0.9 s wait.
    stepSeconds(0.05f);
    for (const Case& c : cases) {
        const float x = button(page, c.tag)->getPositionX();
        // Exact equality is meant: a waiting button has not been moved at all. At 0.85 s it must
        // hold for the delays of 0.9 s and fail for those of 0.8 s.
        EXPECT_EQ(x == startX(c), c.delay > 0.85f) << "button " << c.tag;
    }
    // Just before 1.2 s none has arrived; at 1.2 s all have.
    stepSeconds(0.3f);
    for (const Case& c : cases) {
        const float target = designPlace(kButtonPictures[c.tag - 1]).x;
        const float x = button(page, c.tag)->getPositionX();
        // The clock is at 1.15 s, 0.05 s before arrival. Asking for more than one unit of distance
        // catches a button that is already practically in place.
        EXPECT_GT(std::abs(x - target), 1.f) << "button " << c.tag << " arrived early";
        EXPECT_NE(x, startX(c)) << "button " << c.tag << " has not set off";
    }
    stepSeconds(0.05f);
    for (const Case& c : cases) {
        const Vec2 target = designPlace(kButtonPictures[c.tag - 1]);
        EXPECT_NEAR(button(page, c.tag)->getPositionX(), target.x, 1e-3f) << "button " << c.tag;
        EXPECT_NEAR(button(page, c.tag)->getPositionY(), target.y, 1e-3f) << "button " << c.tag;
    }
    // Breathing from 1.3 s: (1.07, 0.93) one second later, back to 1 after another.
    stepSeconds(0.1f);
    for (const Case& c : cases) {
        // At 1.3 s the buttons have rested for 0.1 s at their natural size, which is the starting
        // point of the breathing.
        EXPECT_FLOAT_EQ(button(page, c.tag)->getScaleX(), 1.f) << "button " << c.tag;
    }
    stepSeconds(1.f);
    for (const Case& c : cases) {
        EXPECT_NEAR(button(page, c.tag)->getScaleX(), 1.07f, 1e-3f) << "button " << c.tag;
        EXPECT_NEAR(button(page, c.tag)->getScaleY(), 0.93f, 1e-3f) << "button " << c.tag;
    }
    stepSeconds(1.f);
    for (const Case& c : cases) {
        EXPECT_NEAR(button(page, c.tag)->getScaleX(), 1.f, 1e-3f) << "button " << c.tag;
    }
}

TEST_F(PageMainTest, ScreenBuildSetsTheBagViewStartsTheMenuMusicOnceAndCatchesTouchesBelow) {
    PageData* data = PageData::getInstance();
    // Cleared beforehand so that the true found below can only have been set while the screen was
    // built and shown.
    data->bagView = false;
    // The scene is kept in a variable because the touch catcher hangs on the scene and not on the
    // screen node.
    QvScene* scene = PageMain::createScene();
    PageMain* page = show<PageMain>(scene);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(data->bagView);
    EXPECT_TRUE(data->menuMusicOn);
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3"), 1);
    EXPECT_TRUE(audio().calls().back().kind != Kind::PlayMusic || audio().calls().back().loop);
    EXPECT_TRUE(audio().isMusicPlaying());

    // The touch catcher is the scene's other child, under the screen, handing touches to it.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    auto* catcher = dynamic_cast<touchLayer*>(scene->getChildren().front());
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher->getLocalZOrder(), PageMain::kTouchLayerZOrder);
    // The cast turns the screen pointer into its touchDelegate base, the type the catcher hands
    // back, so the two addresses can be compared.
    EXPECT_EQ(catcher->getDelegator(), static_cast<touchDelegate*>(page));

    // The privacy-policy button sits at the bottom centre, above everything.
    QvMenuAndroidPrivacyPolicy* privacy = nullptr;
    for (engine::Node* child : page->getChildren()) {
        // Once a match is found the conditional keeps it, so the first privacy button in the child
        // list is the one examined.
        privacy = privacy ? privacy : dynamic_cast<QvMenuAndroidPrivacyPolicy*>(child);
    }
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getPosition(), qv_vsAt(0.5f, 0.018f));

    // Coming back to the menu with its music on does not start it again.
    show<PageMain>(PageMain::createScene());
    // The count covers the whole test, so a total still at 1 shows that the second build added no
    // start of its own.
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3"), 1);
}

TEST_F(PageMainTest, SoundOffMarkShowsOverTheSoundButtonOnlyWhileSoundIsOff) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        PageData* data = PageData::getInstance();
        // Both switches are set before the build, because the mark's visibility is read straight
        // after it, before the test steps any time.
        data->soundOn = soundOn;
        data->musicOn = soundOn;
        PageMain* page = showMain();
        ASSERT_NE(page, nullptr);
        QvSprite* mark = page->soundOffMark;
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getParent(), page);
        EXPECT_EQ(mark->getLocalZOrder(), button(page, 1)->getLocalZOrder() + 1);
        EXPECT_EQ(mark->getPosition(), designPlace("p1-04.png1"));
        EXPECT_EQ(mark->isVisible(), !soundOn);
        // With sound on the mark exists but is hidden, so there is no fade to follow in that case.
        if (soundOn) {
            continue;
        }
        // Fades in over 0.2 s once 1.5 s have passed.
        EXPECT_EQ(mark->getOpacity(), 0);
        // Fade traced: still 0 at 1.5 s, strictly between 0 and 255 at 1.6 s, halfway through the
        // 0.2 s, and 255 at 1.7 s.
        stepSeconds(1.5f);
        EXPECT_EQ(mark->getOpacity(), 0);
        stepSeconds(0.1f);
        EXPECT_GT(mark->getOpacity(), 0);
        EXPECT_LT(mark->getOpacity(), 255);
        stepSeconds(0.1f);
        EXPECT_EQ(mark->getOpacity(), 255);
        // Sound off: the menu music is not heard, though it counts as started.
        EXPECT_FALSE(audio().isMusicPlaying());
        EXPECT_TRUE(data->menuMusicOn);
    }
}

TEST_F(PageMainTest, SoundButtonFlipsBothSwitchesAndTheMusicFollowsWithoutAClick) {
    PageData* data = PageData::getInstance();
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    // The sound button reaches its designed place at 1.2 s. An earlier tap there could miss it and
    // land on the background, which leaves the menu.
    stepSeconds(1.2f);
    const Vec2 place = designPlace("p1-04.png1");
    ASSERT_TRUE(audio().isMusicPlaying());

    harness().tap(place);
    // The frame step is part of the behaviour: switching off changes the flags, and the music
    // stops when the player looks at them in its frame check.
    harness().step();
    EXPECT_EQ(data->soundOn, 0);
    EXPECT_EQ(data->musicOn, 0);
    EXPECT_TRUE(page->soundOffMark->isVisible());
    EXPECT_FALSE(QvPlayer::getInstance()->isSoundEnable());
    EXPECT_FALSE(audio().isMusicPlaying()) << "the player's frame check stops the music";
    EXPECT_TRUE(data->menuMusicOn);
    // Still on the menu, so the tap was taken by the button and did not also count as a touch on
    // the background.
    EXPECT_STREQ(runningSceneName(), "PageMain");

    // Remembers how many calls exist so that only the restart caused by the second tap is counted.
    // Counted from the beginning, the start made by the build would be included as well.
    const size_t before = audio().calls().size();
    harness().tap(place);
    harness().step();
    EXPECT_EQ(data->soundOn, 1);
    EXPECT_EQ(data->musicOn, 1);
    EXPECT_FALSE(page->soundOffMark->isVisible());
    EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/bg.mp3", before), 1);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(data->menuMusicOn);
    // No starting index is given here, so this covers both taps.
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav"), 0) << "no click for this button";
    EXPECT_FALSE(data->savePending) << "the switch is saved with the next save of any screen";
}

TEST_F(PageMainTest, EachButtonDoesItsOwnThingAndNoneStartsTheGame) {
    struct Case {
        int tag;
        int clicks;
        const char* hostCall;  // what the host is asked for, if anything
        const char* sceneAfter;
    };
    // Clicks and host calls are per tap: the sound button is silent, share and more apps click and
    // ask the host, and help clicks and changes the scene.
    const Case cases[] = {{1, 0, nullptr, "PageMain"},
                          {2, 1, "doShareScreenGL", "PageMain"},
                          {3, 1, "doShowMoreAppsGL", "PageMain"},
                          {4, 1, nullptr, "PageHelp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.tag));
        // The host's list would otherwise still hold the request of the previous case and spoil
        // the counts below.
        host.calls.clear();
        // Sound on for every case: the first one switches it off.
        PageData::getInstance()->soundOn = 1;
        PageData::getInstance()->musicOn = 1;
        PageMain* page = showMain();
        ASSERT_NE(page, nullptr);
        stepSeconds(1.2f);
        const size_t before = audio().calls().size();
        harness().tap(button(page, c.tag)->getPosition());
        harness().step();
        EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav", before), c.clicks);
        EXPECT_STREQ(runningSceneName(), c.sceneAfter);
        if (c.hostCall) {
            ASSERT_EQ(host.calls.size(), 1u);
            EXPECT_EQ(host.calls[0].method, c.hostCall);
        } else {
            // The message reads element 0, which is reached only when the expectation has failed
            // and the list therefore holds at least one call.
            EXPECT_TRUE(host.calls.empty()) << host.calls[0].method;
        }
    }
}

TEST_F(PageMainTest, ShareWritesTheScreenshotAndSharesItWithTheGamesText) {
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    stepSeconds(1.2f);
    harness().tap(button(page, PageMain::kShareTag)->getPosition());
    ASSERT_EQ(host.calls.size(), 1u);
    // The two parts are joined without a separator, so the slash has to come from one of them.
    const std::string path = host.storage + QV_SHARE_SCREEN_FILE;
    // Argument order matters to the host: the text comes first, then the file path. The test steps
    // no frame of its own between the tap and this check.
    EXPECT_EQ(host.calls[0].args, (std::vector<std::string>{qv_shareGetText(), path}));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(qv_shareGetText().find("Zorblix"), std::string::npos);
}

TEST_F(PageMainTest, MoreAppsOpensThePublishersPage) {
    PageMain* page = showMain();
    ASSERT_NE(page, nullptr);
    stepSeconds(1.2f);
    harness().tap(button(page, PageMain::kMoreAppsTag)->getPosition());
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args, (std::vector<std::string>{qv_osMoreAppsURL()}));
}

TEST_F(PageMainTest, ATouchAnywhereElseGoesToTheLevelSelectionAtOnceWithTheClick) {
    struct Case {
        const char* label;
        // A function and not a stored point, so the place is worked out when the case runs, after
        // its screen has been built.
        Vec2 (*point)();
        float after;  // seconds after the build
    };
    const Case cases[] = {
        {"title", [] { return designPlace("p1-02.png1"); }, 1.5f},
        {"tap picture", [] { return designPlace("p1-03.png1"); }, 1.5f},
        {"background", [] { return qv_vsAt(0.5f, 0.3f); }, 1.5f},
        {"background at once", [] { return qv_vsAt(0.9f, 0.9f); }, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        showMain();
        stepSeconds(c.after);
        const size_t before = audio().calls().size();
        // Pressing and releasing are separate so that the click is proved to come from the press.
        // The release follows after the scene has changed and must not add a second click.
        harness().press(c.point());
        // At once: the click on the press, and the new scene in place by the next frame.
        EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav", before), 1);
        harness().step();
        EXPECT_STREQ(runningSceneName(), "PageLevelBag");
        harness().release(c.point());
        harness().step();
        EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav", before), 1);
    }
}

TEST_F(PageMainTest, ThePrivacyButtonDoesNotStartTheGame) {
    showMain();
    stepSeconds(1.5f);
    // This is the button's own place, as checked in the build test. If the touch passed through to
    // the catcher below, the level selection would open.
    harness().tap(qv_vsAt(0.5f, 0.018f));
    harness().step();
    EXPECT_STREQ(runningSceneName(), "PageMain");
    ASSERT_EQ(host.calls.size(), 1u);
    // The request goes through the same host method as the more-apps button, so a change to that
    // method affects both.
    EXPECT_EQ(host.calls[0].method, "doShowMoreAppsGL");
}

}  // namespace

// The pause screen pushed over a real round on the packed sheets, stepped at fixed dt and
// tapped through the window: its build over the still picture of the round, the music, every
// way out and what it leaves on the scene stack, the round it gives back or starts again, and
// the two buttons that keep the panel.

#include "game/screens/PagePause.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "game/round/GameBgLayer.h"
#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_publisher.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "qvos/ui/qv_share.h"
#include "tests/game/screens/MenuScreenFixture.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

const char* const kButtonPictures[PagePause::kButtonCount] = {
    "p6-01.png1", "p12-02.png1", "p12-03.png1", "p12-04.png1", "p12-05.png1", "p12-06.png1"};

// What a player sees of a round: where each candy stands, the score and the clock.
struct RoundState {
    std::vector<std::tuple<int, int, int>> candies;  // id, kind, tag
    int score = 0;
    float timeLeft = 0.f;
};

RoundState stateOf(PageGame* round) {
    RoundState state;
    for (const Candy& candy : round->board().candies()) {
        state.candies.emplace_back(candy.id, candy.kind, candy.tag);
    }
    state.score = round->board().score;
    state.timeLeft = round->round().timeLeft;
    return state;
}

class PagePauseTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
        GameBgLayer::resetSharedSceneryCounters();
        RoundRules::resetSharedShieldFrames();
        qv_randSeed(11);
    }

    // A round of `level` past its countdown and `seconds` into play.
    PageGame* playRound(int level, float seconds) {
        PageData* data = PageData::getInstance();
        data->curLevel = level;
        data->advanceTipPending = 0;
        QvScene* scene = PageGame::createScene();
        EXPECT_NE(scene, nullptr);
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        stepSeconds(3.3f + seconds);
        return screenOf<PageGame>(scene);
    }

    // The round's pause button tapped; the pause screen has entered.
    PagePause* pause(PageGame* round) {
        tapNode(round->getButton(1));
        harness().step();
        return screenOf<PagePause>(engine::Director::getInstance().getRunningScene());
    }

    // The pause screen over a round of level 45 played for a few seconds, its panel in place.
    PagePause* pausedRound(PageGame** round = nullptr) {
        PageGame* played = playRound(45, 4.f);
        if (round) {
            *round = played;
        }
        PagePause* page = pause(played);
        stepSeconds(1.f);
        return page;
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    // Audio calls of `kind` on any resource since `from`.
    static int callsOf(Kind kind, size_t from) {
        int count = 0;
        for (size_t i = from; i < audio().calls().size(); ++i) {
            count += audio().calls()[i].kind == kind;
        }
        return count;
    }

    static std::string stack() { return qv_sceneGetSceneStackString(); }
    static engine::Scene* runningScene() {
        return engine::Director::getInstance().getRunningScene();
    }
};

TEST_F(PagePauseTest, BuildsPanelButtonsAndBarOverAFadingStillOfTheRound) {
    PageGame* round = playRound(45, 4.f);
    ASSERT_NE(round, nullptr);
    PagePause* page = pause(round);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(runningSceneName(), "PagePause");
    EXPECT_EQ(stack(), "PageGame,PagePause");
    EXPECT_EQ(PageData::getInstance()->curScreen, 6);

    // The still picture: half-resolution frame spread over the visible width, far behind.
    engine::Sprite* still = page->getStillPicture();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getParent(), page);
    EXPECT_EQ(still->getLocalZOrder(), -100);
    EXPECT_FLOAT_EQ(still->getContentSize().width * still->getScaleX(), qv_vsWidth());
    EXPECT_EQ(still->getPosition(), qv_vsAt(0.5f, 0.5f));
    // It fades to 125 over one second while the panel comes in from the left (0.7 s).
    engine::Layer* panel = page->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), page);
    EXPECT_EQ(still->getOpacity(), 255);
    EXPECT_LT(panel->getPositionX(), 0.f);
    stepSeconds(0.5f);
    EXPECT_GT(still->getOpacity(), 125);
    EXPECT_LT(still->getOpacity(), 255);
    stepSeconds(0.5f);
    EXPECT_EQ(still->getOpacity(), 125);
    EXPECT_EQ(panel->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);

    // Panel picture behind the title and the buttons, each where the layout puts it.
    QvSprite* picture = page->getPanelPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), panel);
    EXPECT_EQ(picture->getLocalZOrder(), -1);
    EXPECT_EQ(picture->getContentSize(), qv_gateGetSizeOfPng1("p6-02.png1"));
    ASSERT_NE(page->getTitle(), nullptr);
    EXPECT_EQ(page->getTitle()->getParent(), panel);
    EXPECT_EQ(page->getTitle()->getContentSize(), qv_gateGetSizeOfPng1("p12-01.png1"));
    // Placed from the panel picture by their offsets on the artists' canvas, so the panel
    // keeps its composition on any screen shape.
    const auto expectAtItsPlace = [picture](engine::Node* node, const char* name) {
        EXPECT_EQ(node->getPosition() - picture->getPosition(),
                  qv_positionOfPng1InPack(name) - qv_positionOfPng1InPack("p6-02.png1"))
            << name;
    };
    expectAtItsPlace(page->getTitle(), "p12-01.png1");
    for (int tag = 1; tag <= PagePause::kButtonCount; ++tag) {
        SCOPED_TRACE("button " + std::to_string(tag));
        QvMenu* button = page->getButton(tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), tag);
        EXPECT_EQ(button->getParent(), panel);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->getContentSize(), qv_gateGetSizeOfPng1(kButtonPictures[tag - 1]));
        expectAtItsPlace(button, kButtonPictures[tag - 1]);
        // Breathing from the start: squashed after one second, back after two.
        EXPECT_NEAR(button->getScaleX(), 1.07f, 1e-3f);
        EXPECT_NEAR(button->getScaleY(), 0.93f, 1e-3f);
    }
    stepSeconds(1.f);
    EXPECT_NEAR(page->getButton(3)->getScaleX(), 1.f, 1e-3f);

    // The currency bar on top of the screen.
    ASSERT_NE(page->currencyBar, nullptr);
    EXPECT_EQ(page->currencyBar->getParent(), page);
    EXPECT_GT(page->currencyBar->getLocalZOrder(), panel->getLocalZOrder());
    EXPECT_TRUE(host.calls.empty()) << "a picture of the pause screen was not found";
}

TEST_F(PagePauseTest, CoinCounterFollowsCoinsEveryFrame) {
    PageData::getInstance()->coins = 40;
    PagePause* page = pausedRound();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->currencyBar->coinLabel, nullptr);
    EXPECT_EQ(page->currencyBar->coinLabel->getString(), "40");
    for (int coins : {1234, 0, 999999999}) {
        PageData::getInstance()->coins = coins;
        harness().step();
        EXPECT_EQ(page->currencyBar->coinLabel->getString(), std::to_string(coins));
    }
}

TEST_F(PagePauseTest, PausingStopsTheMusicAtOnce) {
    PageGame* round = playRound(45, 2.f);
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(audio().isMusicPlaying());
    const size_t before = audio().calls().size();
    pause(round);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_GE(callsOf(Kind::StopMusic, before), 1);
}

TEST_F(PagePauseTest, CloseAndResumeGiveBackTheSameRoundWithItsMusicFromTheStart) {
    for (int tag : {PagePause::kCloseTag, PagePause::kResumeTag}) {
        SCOPED_TRACE("button " + std::to_string(tag));
        // A continued round, so that score and clock are both its own.
        PageData* data = PageData::getInstance();
        data->lastScore = 77;
        data->continueTime = 30.f;
        PageGame* round = playRound(45, 3.f);
        ASSERT_NE(round, nullptr);
        // A new far row, so that the board differs from any fresh one.
        tapNode(round->advanceButton);
        harness().step();
        engine::Scene* roundScene = runningScene();
        const RoundState before = stateOf(round);
        EXPECT_EQ(before.score, 77);
        EXPECT_LT(before.timeLeft, 30.f);

        PagePause* page = pause(round);
        ASSERT_NE(page, nullptr);
        stepSeconds(3.f);  // the round does not run below the pause
        const size_t audioBefore = audio().calls().size();
        tapNode(page->getButton(tag));
        EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav", audioBefore), 1);
        stepSeconds(0.75f);
        EXPECT_EQ(stack(), "PageGame,PagePause");
        stepSeconds(0.1f);

        EXPECT_EQ(stack(), "PageGame");
        EXPECT_EQ(runningScene(), roundScene);
        const RoundState after = stateOf(round);
        EXPECT_EQ(after.candies, before.candies);
        EXPECT_EQ(after.score, before.score);
        // At most the frames since the pop have run on the clock.
        EXPECT_LE(after.timeLeft, before.timeLeft);
        EXPECT_GT(after.timeLeft, before.timeLeft - 0.1f);
        // The round's music plays again, started afresh rather than resumed.
        EXPECT_EQ(audioCalls(Kind::PlayMusic, "music/gameBg.mp3", audioBefore), 1);
        EXPECT_EQ(callsOf(Kind::ResumeMusic, audioBefore), 0);
        EXPECT_TRUE(audio().isMusicPlaying());
        // And the round goes on.
        stepSeconds(1.f);
        EXPECT_LT(round->round().timeLeft, after.timeLeft - 0.9f);
    }
}

TEST_F(PagePauseTest, RestartStartsTheLevelAfreshWithTheSamePropsTaken) {
    struct Case {
        int level;
        float normalTime;
    };
    const Case cases[] = {{45, 90.f}, {60, 120.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PageData* data = PageData::getInstance();
        // A continued round that took prop 2 along, with two more of it owned.
        data->lastScore = 150;
        data->continueTime = 30.f;
        for (int i = 0; i < PageData::kPropCount; ++i) {
            data->propTaken[i] = i == 2 ? 1 : 0;
            data->propCount[i] = i == 2 ? 2 : 1;
        }
        PageGame* old = playRound(c.level, 2.f);
        ASSERT_NE(old, nullptr);
        engine::Scene* oldScene = runningScene();
        PagePause* page = pause(old);
        stepSeconds(1.f);
        tapNode(page->getButton(PagePause::kRestartTag));
        stepSeconds(0.85f);

        EXPECT_EQ(stack(), "PageGame");
        EXPECT_STREQ(runningSceneName(), "PageGame");
        EXPECT_NE(runningScene(), oldScene);
        PageGame* fresh = screenOf<PageGame>(runningScene());
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->board().score, 0);
        EXPECT_EQ(fresh->round().fullTime, static_cast<int>(c.normalTime));
        EXPECT_GT(fresh->round().timeLeft, c.normalTime - 0.1f);
        EXPECT_EQ(fresh->getScoreLabel()->getString(), "0");
        EXPECT_EQ(data->lastScore, 0);
        EXPECT_EQ(data->continueTime, 0.f);
        // The props go along as chosen on the level entry, and none is taken from the stock.
        EXPECT_EQ(fresh->board().returnPropAndCandyNum(2), 1);
        EXPECT_EQ(fresh->board().returnPropAndCandyNum(1), 2);
        for (int i = 0; i < PageData::kPropCount; ++i) {
            EXPECT_EQ(data->propTaken[i], i == 2 ? 1 : 0) << i;
            EXPECT_EQ(data->propCount[i], i == 2 ? 2 : 1) << i;
        }
        // The new round's own music.
        EXPECT_TRUE(audio().isMusicPlaying());
    }
}

TEST_F(PagePauseTest, QuitGoesToTheLevelSelectionLeavingOneScene) {
    PagePause* page = pausedRound();
    ASSERT_NE(page, nullptr);
    tapNode(page->getButton(PagePause::kQuitTag));
    stepSeconds(0.75f);
    EXPECT_STREQ(runningSceneName(), "PagePause");
    stepSeconds(0.1f);
    EXPECT_EQ(stack(), "PageLevelBag");
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
}

TEST_F(PagePauseTest, ShareAndMoreAppsReachTheHostAndKeepThePanel) {
    struct Case {
        int tag;
        const char* hostCall;
    };
    const Case cases[] = {{PagePause::kShareTag, "doShareScreenGL"},
                          {PagePause::kMoreAppsTag, "doShowMoreAppsGL"}};
    PagePause* page = pausedRound();
    ASSERT_NE(page, nullptr);
    const std::string shot = host.storage + QV_SHARE_SCREEN_FILE;
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.tag));
        host.calls.clear();
        const size_t before = audio().calls().size();
        tapNode(page->getButton(c.tag));
        EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav", before), 1);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].method, c.hostCall);
        stepSeconds(1.5f);
        EXPECT_EQ(stack(), "PageGame,PagePause");
        EXPECT_EQ(page->getPanel()->getPosition(), Vec2(0.f, 0.f));
        EXPECT_FLOAT_EQ(page->getPanel()->getScale(), 1.f);
    }
    // The screenshot was really written where the host was told to find it.
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(PagePauseTest, ASecondTapWhileLeavingChangesNothingMore) {
    struct Case {
        const char* label;
        int first;
        int second;
    };
    // A second pop would pop the round too; a quit after close would leave the round.
    const Case cases[] = {{"close twice", 1, 1},
                          {"resume then close", 2, 1},
                          {"close then quit", 1, 4},
                          {"restart then resume", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PageGame* round = nullptr;
        PagePause* page = pausedRound(&round);
        ASSERT_NE(page, nullptr);
        engine::Scene* roundScene = round->getScene();
        tapNode(page->getButton(c.first));
        stepSeconds(0.2f);
        tapNode(page->getButton(c.second));
        stepSeconds(1.5f);
        EXPECT_EQ(stack(), "PageGame");
        EXPECT_FALSE(engine::Director::getInstance().hasEnded());
        if (c.first == PagePause::kRestartTag) {
            EXPECT_NE(runningScene(), roundScene);
        } else {
            EXPECT_EQ(runningScene(), roundScene);
        }
    }
}

}  // namespace

// The round screen on the real round sheets, stepped at fixed dt and tapped through the
// window: what is built for a level, where candies stand, what a short scripted round shows
// and plays, the near-end warning, the control strip, and the goal through to the result.

#include "game/round/PageGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/ProgressTimer.h"
#include "game/board/CandyKind.h"
#include "game/round/CandySprite.h"
#include "game/round/FlowWord.h"
#include "game/round/GameBgLayer.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "tests/game/screens/MenuScreenFixture.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

class PageGameTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
        GameBgLayer::resetSharedSceneryCounters();
        RoundRules::resetSharedShieldFrames();
        qv_randSeed(7);
    }

    // The round of `level`, built and entered; past level 1 the advance button is known.
    PageGame* showRound(int level) {
        PageData* data = PageData::getInstance();
        data->curLevel = level;
        data->advanceTipPending = level == 1 ? 1 : 0;
        QvScene* scene = PageGame::createScene();
        EXPECT_NE(scene, nullptr);
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        return dynamic_cast<PageGame*>(scene->getChildren().front());
    }

    // The countdown over: the round runs (or, at level 1, the first pointer shows).
    void passCountdown() { stepSeconds(3.3f); }

    // Finger down and up on lane `lane`, inside its row-4 target.
    void tapLane(PageGame* page, int lane) {
        harness().tap(page->cellPos(board_cell::tagOf(4, lane)));
        harness().step();
    }

    void tapNode(engine::Node* node) {
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        harness().step();
    }

    static int plays(const std::string& sound, size_t from = 0) {
        return audioCalls(Kind::PlayEffect, sound, from);
    }
};

TEST_F(PageGameTest, BuildsTheRoundOfEachLevelGroup) {
    struct Case {
        int level;
        int group;
        int moverVariants;
        int goal;
    };
    const Case cases[] = {{1, 1, 5, 150}, {45, 3, 5, 300}, {130, 7, 8, 520}, {200, 10, 9, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PageGame* page = showRound(c.level);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(runningSceneName(), "PageGame");
        EXPECT_EQ(page->levelGroup, c.group);
        EXPECT_EQ(page->moverVariants, c.moverVariants);
        EXPECT_EQ(page->board().goalScore, c.goal);
        char layout[32];
        std::snprintf(layout, sizeof layout, "p9-%02d.png1", c.group);
        EXPECT_EQ(page->levelPicture->getContentSize(), qv_gateGetSizeOfPng1(layout));
        EXPECT_EQ(page->getLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(page->getScoreLabel()->getString(), "0");
        EXPECT_FLOAT_EQ(page->getTimeBar()->getPercentage(), 100.f);
        // The touch catcher covers the screen above the round, in the same scene.
        ASSERT_NE(page->getTouchLayer(), nullptr);
        EXPECT_EQ(page->getTouchLayer()->getParent(), page->getParent());
        EXPECT_EQ(page->getTouchLayer()->getDelegator(), page);
        // 27 invisible hit targets with the cell tags.
        for (int tag = 1; tag <= 27; ++tag) {
            engine::Node* target = page->getChildByTag(tag);
            ASSERT_NE(target, nullptr) << tag;
            EXPECT_FALSE(target->isVisible());
            EXPECT_EQ(target->getPosition(), page->cellPos(tag));
        }
        EXPECT_TRUE(host.calls.empty()) << "a picture or file of the round was not found";
    }
    // Entering the stage switches to the round's music, looped.
    EXPECT_GE(audioCalls(Kind::PlayMusic, "music/gameBg.mp3"), 1);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FALSE(PageData::getInstance()->menuMusicOn);
}

TEST_F(PageGameTest, CellsAreTheMarkersWithTheirCorrectionAndCandiesStandOnThem) {
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    struct Case {
        int k;
        float dx;
        float dy;
    };
    // dx = s * ((29 - k) / 3), s = +1, 0, -1 by lane; dy by row band.
    const Case cases[] = {{0, 9, 0},   {1, 0, 0},    {2, -9, 0},   {11, -6, 0},
                          {12, 5, -4}, {20, -3, -8}, {21, 2, -12}, {26, -1, -12}};
    for (const Case& c : cases) {
        char marker[32];
        std::snprintf(marker, sizeof marker, "%d.png1", c.k + 1);
        const Vec2 layout = qv_gatePositionRelateTo("p9-03.png1", page->road, marker, nullptr);
        EXPECT_EQ(page->cellPos(c.k + 1), layout + Vec2(c.dx, c.dy)) << "k " << c.k;
    }
    for (int row = 0; row < 9; ++row) {
        EXPECT_FLOAT_EQ(page->rowScale(row), 0.45f + 0.07f * static_cast<float>(row));
    }
    // The first fill: rows 0..3, each candy at its cell, its row's scale, tag and order.
    const auto& candies = page->board().candies();
    ASSERT_EQ(candies.size(), 12u);
    EXPECT_EQ(page->getCandyLayer()->getChildren().size(), 12u);
    for (const Candy& candy : candies) {
        CandySprite* sprite = page->candySprite(candy.id);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), page->getCandyLayer());
        EXPECT_EQ(sprite->getTag(), candy.tag);
        EXPECT_EQ(sprite->getLocalZOrder(), candy.tag);
        EXPECT_EQ(sprite->getPosition(), page->cellPos(candy.tag));
        EXPECT_FLOAT_EQ(sprite->getScaleX(), page->rowScale(board_cell::rowOf(candy.tag)));
        EXPECT_EQ(sprite->kind, candy.kind);
        EXPECT_EQ(
            sprite->getContentSize(),
            QvSprite::create(CandySprite::getChar(candy.kind, sprite->lane))->getContentSize());
        EXPECT_FALSE(sprite->markerSprite->isVisible());
        EXPECT_FALSE(sprite->shieldSprite->isVisible());
    }
}

TEST_F(PageGameTest, GuidedOpeningShowsSelectionLineRemovalAndScore) {
    PageGame* page = showRound(1);
    ASSERT_NE(page, nullptr);
    // Everything but the three fixed 14s of the front rows starts grey.
    for (const Candy& candy : page->board().candies()) {
        const bool fixed = candy.tag == 9 || candy.tag == 11 || candy.tag == 12;
        EXPECT_EQ(page->candySprite(candy.id)->kindSprite->getColor().r, fixed ? 255 : 127)
            << candy.tag;
    }
    passCountdown();
    EXPECT_EQ(plays("music/123.wav"), 3);
    EXPECT_EQ(plays("music/go.wav"), 1);
    // The pointer is the "p17-06.png" picture tagged with its number (the hit targets share
    // the tags, so it is told apart by its picture).
    engine::SpriteFrame* pointerFrame = QvSprite::create("p17-06.png")->getSpriteFrame();
    const auto pointerAt = [page, pointerFrame](int n) -> QvSprite* {
        for (QvSprite* sprite : childrenOf<QvSprite>(page)) {
            if (sprite->getTag() == n && sprite->getSpriteFrame() == pointerFrame) {
                return sprite;
            }
        }
        return nullptr;
    };
    ASSERT_NE(pointerAt(1), nullptr);

    // Lane 1's front (tag 11, a 14) is selected: its marker shows, the select sound plays,
    // and the lane's highlight shows while the finger is down.
    const Candy* front = page->board().frontCandy(1);
    ASSERT_NE(front, nullptr);
    const int movedId = front->id;
    const Vec2 lane1 = page->cellPos(board_cell::tagOf(4, 1));
    harness().press(lane1);
    EXPECT_TRUE(page->laneHighlight[1]->isVisible());
    harness().release(lane1);
    EXPECT_FALSE(page->laneHighlight[1]->isVisible());
    harness().step();
    EXPECT_TRUE(page->candySprite(movedId)->markerSprite->isVisible());
    EXPECT_EQ(plays("music/select.wav"), 1);

    // Onto lane 2, whose front two are 14s: the line goes.
    const size_t before = audio().calls().size();
    tapLane(page, 2);
    EXPECT_EQ(plays("music/remove.wav", before), 1);
    EXPECT_EQ(page->candySprite(movedId), nullptr);
    EXPECT_EQ(page->getCandyLayer()->getChildren().size(), 9u);
    EXPECT_EQ(childrenOf<QvParticle>(page).size() >= 3u, true) << "three removal particles";
    // The score bar and the floating word at once, the label counting up over 0.6 s.
    EXPECT_NEAR(page->getScoreBar()->getPercentage(), 11.f / 150.f * 100.f, 1e-3f);
    ASSERT_EQ(childrenOf<FlowWord>(page).size(), 1u);
    EXPECT_EQ(childrenOf<FlowWord>(page)[0]->getLabel()->getString(), "+11");
    stepSeconds(0.7f);
    EXPECT_EQ(page->getScoreLabel()->getString(), "11");
    // The second pointer, and the candies of the second move in their colours.
    EXPECT_EQ(pointerAt(1), nullptr);
    EXPECT_NE(pointerAt(2), nullptr);
    for (int tag : {7, 8, 10}) {
        const Candy* c = page->board().candyAt(tag);
        ASSERT_NE(c, nullptr) << tag;
        EXPECT_EQ(page->candySprite(c->id)->kindSprite->getColor().r, 255) << tag;
    }
}

TEST_F(PageGameTest, MovedCandyJumpsToItsNewCellInTheNewLanesPicture) {
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    passCountdown();
    // A move that makes no line: the target's two front candies are not both of its kind.
    CandyBoard& board = page->board();
    auto makesLine = [&board](int from, int to) {
        const Candy* moving = board.frontCandy(from);
        const Candy* front = board.frontCandy(to);
        const Candy* behind = front ? board.candyAt(front->tag - 3) : nullptr;
        return front && behind && front->kind == moving->kind && behind->kind == moving->kind;
    };
    int from = -1, to = -1;
    for (int a = 0; a < 3 && from < 0; ++a) {
        for (int b = 0; b < 3 && from < 0; ++b) {
            if (a != b && !makesLine(a, b)) {
                from = a;
                to = b;
            }
        }
    }
    ASSERT_GE(from, 0);
    const int id = board.frontCandy(from)->id;
    const int kind = board.frontCandy(from)->kind;
    tapLane(page, from);
    const size_t before = audio().calls().size();
    page->board().advanceTicks = 100;  // past the frames that refuse taps
    tapLane(page, to);
    const Candy* moved = nullptr;
    for (const Candy& c : page->board().candies()) {
        moved = c.id == id ? &c : moved;
    }
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(board_cell::laneOf(moved->tag), to);
    CandySprite* sprite = page->candySprite(id);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->lane, to);
    EXPECT_EQ(sprite->getTag(), moved->tag);
    EXPECT_EQ(sprite->getPosition(), page->cellPos(moved->tag));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), page->rowScale(board_cell::rowOf(moved->tag)));
    EXPECT_FALSE(sprite->markerSprite->isVisible());
    EXPECT_EQ(sprite->kindSprite->getSpriteFrame(),
              QvSprite::create(CandySprite::getChar(kind, to))->getSpriteFrame());
    EXPECT_EQ(plays("music/notSelect.wav", before), 1);
}

TEST_F(PageGameTest, WarningStartsOncePerStretchOfDangerAndStops) {
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    passCountdown();
    QvMenu* advance = page->getButton(2);
    ASSERT_NE(advance, nullptr);
    // Rows 0..3 filled; three advances bring the first row to row 6.
    tapNode(advance);
    tapNode(advance);
    EXPECT_FALSE(page->warningOn);
    EXPECT_EQ(plays("music/sevenLine.wav"), 0);
    tapNode(advance);
    EXPECT_TRUE(page->warningOn);
    EXPECT_EQ(plays("music/click.wav"), 3);
    EXPECT_EQ(plays("music/sevenLine.wav"), 1);
    EXPECT_GT(page->background->getNumberOfRunningActions(), 0u) << "warning frames run";
    stepSeconds(1.1f);
    EXPECT_EQ(plays("music/sevenLine.wav"), 3) << "at 0, 0.5 and 1 s";
    // Still in danger: a further advance plays nothing more.
    tapNode(advance);
    stepSeconds(1.1f);
    EXPECT_EQ(plays("music/sevenLine.wav"), 3);
    // Out of danger: the first warning sound is stopped and the background rests.
    const size_t before = audio().calls().size();
    page->checkSevenLine(2);
    EXPECT_FALSE(page->warningOn);
    EXPECT_EQ(page->background->getNumberOfRunningActions(), 0u);
    int stops = 0;
    for (size_t i = before; i < audio().calls().size(); ++i) {
        stops += audio().calls()[i].kind == Kind::StopEffect;
    }
    EXPECT_EQ(stops, 1);
}

TEST_F(PageGameTest, ControlStripButtonsBreatheAndAnswer) {
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    QvMenu* pause = page->getButton(1);
    QvMenu* advance = page->getButton(2);
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(pause->getParent(), page->getControlLayer());
    EXPECT_EQ(page->getControlLayer()->getLocalZOrder(), 10);
    stepSeconds(1.f);
    EXPECT_NEAR(pause->getScaleX(), 1.07f, 1e-3f);
    EXPECT_NEAR(advance->getScaleY(), 0.93f, 1e-3f);
    passCountdown();
    // The clock runs: bar and its edge particle follow the time left.
    stepSeconds(9.f);
    const float percent = page->round().timeLeft / 90.f * 100.f;
    EXPECT_NEAR(page->getTimeBar()->getPercentage(), percent, 0.5f);
    EXPECT_LT(percent, 92.f);
    engine::Node* edge = page->getChildByTag(PageGame::kProgressParticleTag);
    ASSERT_NE(edge, nullptr);
    const float width = page->getTimeBar()->getContentSize().width;
    EXPECT_NEAR(edge->getPositionX(),
                page->getTimeBar()->getPositionX() - width * 0.5f +
                    page->getTimeBar()->getPercentage() / 100.f * width,
                0.5f);
    // Advance: a new far row pops in.
    const size_t candies = page->board().candies().size();
    tapNode(advance);
    EXPECT_EQ(page->board().candies().size(), candies + 3);
    // Pause: the click sound and the pause screen over the round.
    tapNode(pause);
    harness().step();
    EXPECT_EQ(plays("music/menu.wav"), 1);
    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageGame,PagePause");
}

TEST_F(PageGameTest, GoalCelebratesAndTheRoundEndsAsAWin) {
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    passCountdown();
    page->board().score = page->board().goalScore - 5;
    page->round().addScore(0);
    EXPECT_EQ(plays("music/scoreOk.wav"), 1);
    EXPECT_FALSE(page->sceneryOn);
    EXPECT_EQ(page->road->getSpriteFrame(), QvSprite::create("p8-08-04.png1")->getSpriteFrame());
    EXPECT_EQ(page->levelPicture->getSpriteFrame(),
              QvSprite::create("p8-15.png1")->getSpriteFrame());
    EXPECT_EQ(page->background->getSpriteFrame(), QvSprite::create("p8-14.png")->getSpriteFrame());
    stepSeconds(1.05f);
    EXPECT_GE(plays("music/firework.wav"), 1);
    // Past the goal the near-end warning is no longer evaluated.
    page->board().putCandy(20, 14);
    page->checkSevenLine();
    EXPECT_FALSE(page->warningOn);
    EXPECT_EQ(plays("music/sevenLine.wav"), 0);
    stepSeconds(14.f);
    EXPECT_STREQ(runningSceneName(), "PageOver");
    EXPECT_TRUE(PageData::getInstance()->lastWin);
    EXPECT_GE(PageData::getInstance()->lastScore, 300);
}

TEST_F(PageGameTest, AdvanceButtonAnswersInTheCountdownAndTheGoalBonusUntilTheRoundEnds) {
    PageData* data = PageData::getInstance();
    PageGame* page = showRound(45);
    ASSERT_NE(page, nullptr);
    QvMenu* advance = page->getButton(2);
    ASSERT_NE(advance, nullptr);
    CandyBoard& board = page->board();

    // In the countdown: one advance, and the board stays still afterwards.
    stepSeconds(1.f);
    ASSERT_TRUE(board.halted);
    size_t candies = board.candies().size();
    tapNode(advance);
    EXPECT_EQ(board.candies().size(), candies + 3);
    EXPECT_EQ(plays("music/click.wav"), 1);
    stepSeconds(1.f);
    EXPECT_EQ(board.candies().size(), candies + 3);

    // In the goal bonus: one advance; with a candy in the near row the press fills the board,
    // which ends the round as a win with end reason 0.
    passCountdown();
    board.score = board.goalScore - 5;
    page->round().addScore(0);
    ASSERT_TRUE(board.halted);
    candies = board.candies().size();
    tapNode(advance);
    EXPECT_EQ(board.candies().size(), candies + 3);
    EXPECT_EQ(plays("music/click.wav"), 2);
    ASSERT_NE(board.putCandy(board_cell::tagOf(8, 0), 14), 0);
    data->endReason = 5;
    tapNode(advance);
    ASSERT_TRUE(page->round().hasEnded());
    EXPECT_TRUE(page->round().result().win);

    // Dead once the round has ended.
    candies = board.candies().size();
    tapNode(advance);
    EXPECT_EQ(board.candies().size(), candies);
    EXPECT_EQ(plays("music/click.wav"), 3);
    stepSeconds(3.f);
    EXPECT_STREQ(runningSceneName(), "PageOver");
    EXPECT_TRUE(data->lastWin);
    EXPECT_EQ(data->endReason, 0);
}

}  // namespace

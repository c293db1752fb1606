// The round result on the real "p6-", "p13-" and "p14-" pictures, stepped at fixed dt and
// tapped through the window: the won panel's stars, sounds, score board and stored result,
// where next, retry and close lead, the lost panel's continue offer with its countdown and its
// price, and the game-over panel.

#include "game/screens/PageOver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "engine/scene/Sprite.h"
#include "game/app/PageFlow.h"
#include "game/round/FlowWord.h"
#include "game/screens/BoardLayer.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_data.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

// Frame counts turn into seconds through this step length, so it has to match the dt the harness
// uses for one step().
constexpr float kFrame = 1.f / 60.f;
// Key times are checked to within two frames: the scene change itself takes one.
constexpr float kTimeTolerance = 2.5f * kFrame;

// Drives the result screen through the PageData singleton: a helper fills in the round's outcome,
// showOver() builds the screen from it, and the tests then step frames and tap. PageData outlives
// each screen, so a test that loops over cases must set again whatever the previous case changed.
class PageOverTest : public MenuScreenFixture {
protected:
    // The base fixture is set up first, since the sheets and PageData are used on top of it. Both
    // sound switches are turned on because the tests count played effects.
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
        PageData* data = PageData::getInstance();
        data->soundOn = 1;
        data->musicOn = 1;
    }

    // The result of a won round on `level`, replacing a stand-in of the round as the round
    // does; the clock of the checks below starts once it runs.
    PageOver* showWon(int level, int stars, int score) {
        // Everything is written before the scene is created, because the screen works out stars,
        // coins and unlocks while it is being built. Levels count from 1 here, while the per-level
        // arrays are indexed with level - 1.
        PageData* data = PageData::getInstance();
        data->curLevel = level;
        data->lastWin = true;
        data->lastStars = stars;
        data->lastScore = score;
        return showOver("PageGame");
    }
    // Clearing finalLossShown is what brings up the continue offer; with the flag set the screen
    // opens on the game-over panel. lastScore is left alone, so a test may set it beforehand and
    // check that it survives.
    PageOver* showLost(unsigned char endReason, int diamonds) {
        PageData* data = PageData::getInstance();
        data->curLevel = 9;
        data->lastWin = false;
        data->endReason = endReason;
        data->diamonds = diamonds;
        data->finalLossShown = false;
        return showOver("PageGame");
    }
    // The scene being replaced must be running and carry a name, because the result screen treats
    // a "PageGame" below it differently from other scenes. The start frame is taken after the step
    // that performs the replacement, so elapsed() begins at 0 there. The name check is an EXPECT
    // since ASSERT macros cannot be used in a function that returns a value; callers check the
    // pointer for null instead.
    PageOver* showOver(const char* below) {
        QvScene* round = QvScene::create();
        round->setSceneName(below);
        harness().runScene(round);
        harness().step();
        qv_sceneReplace(PageOver::createScene(), true);
        harness().step();
        shownAtFrame_ = engine::Director::getInstance().getTotalFrames();
        EXPECT_STREQ(runningSceneName(), "PageOver");
        return screenOf<PageOver>(engine::Director::getInstance().getRunningScene());
    }

    // Seconds since the result screen started running.
    float elapsed() const {
        // The subtraction is done on whole frame numbers and only the small difference becomes a
        // float, so a long run loses no precision. 36 frames give 0.6 s.
        return static_cast<float>(engine::Director::getInstance().getTotalFrames() -
                                  shownAtFrame_) *
               kFrame;
    }
    // Steps frame by frame until `reached` holds; then elapsed(), or -1 after `limit` seconds.
    float secondsUntil(const std::function<bool()>& reached, float limit = 15.f) {
        // The condition is tested before each step, so one that already holds returns without
        // advancing time. The limit counts from this call, while the result counts from the start
        // of the screen; the -1 of a timeout falls outside every time range the tests expect.
        for (int frames = 0; frames <= static_cast<int>(limit * 60.f); ++frames) {
            if (reached()) {
                return elapsed();
            }
            harness().step();
        }
        return -1.f;
    }

    // A node's position is given in its parent's space, so the parent does the conversion. The
    // point tapped is the node's anchor, which for the won panel's retry and next buttons lies on
    // their outer edge, not in their middle. The extra step lets the tap take effect before the
    // caller checks anything.
    void tapNode(engine::Node* node) {
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        harness().step();
    }
    // Tags mean different buttons on different panels. Won: 4 close, 5 retry, 6 next. Lost: 1
    // close, 2 give up, 3 continue. Game over: 1 retry, 2 close. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void tapButton(PageOver* page, int tag) {
        engine::Node* button = page->panel->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << "no button " << tag;
        tapNode(button);
    }

    // Counts since the last clearCalls(), so a loop that expects exactly one play per case has to
    // clear in between.
    static int plays(const std::string& sound) { return audioCalls(Kind::PlayEffect, sound); }

    // The panel's pictures that show `name` (same texture, same place in it).
    static std::vector<QvSprite*> picturesOf(engine::Node* parent, const std::string& name) {
        // Only direct children are searched. The check on the probe's texture keeps a picture that
        // failed to load from matching every sprite that has no texture either.
        QvSprite* probe = QvSprite::create(name);
        std::vector<QvSprite*> found;
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<QvSprite*>(child);
            if (sprite && probe->getTexture() && sprite->getTexture() == probe->getTexture() &&
                sprite->getTextureRect().equals(probe->getTextureRect())) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // Null stands for no match as well as for several, so a non-null result also proves that the
    // picture is there exactly once.
    static QvSprite* pictureOf(engine::Node* parent, const std::string& name) {
        std::vector<QvSprite*> found = picturesOf(parent, name);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // The director's total frame count when the current result screen started; showOver() sets it
    // anew for each screen.
    unsigned long long shownAtFrame_ = 0;
};

// [SECTION] Won round

TEST_F(PageOverTest, StarsLandOneByOneWithShakeAndSoundsThenTheWinSound) {
    // Index 6 is level 7. The new win has only two stars, so the stored three must not be lowered.
    PageData* data = PageData::getInstance();
    data->levelUnlocked[6] = 1;
    data->levelStars[6] = 3;  // an earlier three-star win of level 7
    PageOver* page = showWon(7, 2, 420);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(data->levelStars[6], 3) << "the better result is kept";

    // The panel's frame picture is the reference for the design positions: the other pictures are
    // placed relative to wherever this sprite stands.
    QvSprite* panelPicture = pictureOf(page->panel, "p6-02.png1");
    ASSERT_NE(panelPicture, nullptr);
    ASSERT_NE(pictureOf(page->panel, "p13-01.png1"), nullptr);
    QvSprite* stars[2] = {pictureOf(page->panel, "p13-02.png1"),
                          pictureOf(page->panel, "p13-03.png1")};
    ASSERT_NE(stars[0], nullptr);
    ASSERT_NE(stars[1], nullptr);
    EXPECT_TRUE(picturesOf(page->panel, "p13-04.png1").empty()) << "a third star shown";
    // Before its turn a star is invisible and three times its size; it shrinks to scale 1 as it
    // lands. Depth 3 puts it above the score board, which is at 2.
    for (QvSprite* star : stars) {
        EXPECT_EQ(star->getLocalZOrder(), 3);
        EXPECT_EQ(star->getOpacity(), 0);
        EXPECT_FLOAT_EQ(star->getScale(), 3.f);
    }
    EXPECT_EQ(stars[1]->getPosition(),
              qv_gatePositionRelateTo("p6-02.png1", panelPicture, "p13-03.png1", nullptr));

    // Star 1 appears at 0.6 s, lands at 0.81 s with its sound; star 2 0.4 s later.
    float t = secondsUntil([&] { return stars[0]->getOpacity() == 255; });
    // The tolerance is 2.5 / 60, about 0.042 s, so anything from roughly 0.57 to 0.65 s passes.
    EXPECT_NEAR(t, 0.61f, kTimeTolerance);
    EXPECT_EQ(stars[1]->getOpacity(), 0);
    t = secondsUntil([&] { return plays("music/Star1.wav") == 1; });
    EXPECT_NEAR(t, 0.81f, kTimeTolerance);
    EXPECT_NEAR(stars[0]->getScale(), 1.f, 0.02f);
    EXPECT_EQ(plays("music/Star2.wav"), 0);
    // The sparks come with the landing, at the star's own place; a single burst shows that the
    // second star has not started its own.
    ASSERT_EQ(childrenOf<QvParticle>(page->panel).size(), 1u);
    EXPECT_EQ(childrenOf<QvParticle>(page->panel).front()->getPosition(), stars[0]->getPosition());

    // The panel shakes out by (-8, 8), across to (8, -8) and back, 0.08 s each.
    Vec2 low{0.f, 0.f};
    Vec2 high{0.f, 0.f};
    // The shake takes 3 x 0.08 = 0.24 s, a little over 14 frames, so 16 frames see all of it. They
    // also end before the second star lands 0.4 s after the first, which would move the panel
    // again.
    for (int frame = 0; frame < 16; ++frame) {
        harness().step();
        low.x = std::min(low.x, page->panel->getPositionX());
        high.x = std::max(high.x, page->panel->getPositionX());
        low.y = std::min(low.y, page->panel->getPositionY());
        high.y = std::max(high.y, page->panel->getPositionY());
    }
    // Frames sample the 0.08 s steps, so the turning points are seen to within a frame's way.
    EXPECT_NEAR(low.x, -8.f, 1.f);
    EXPECT_NEAR(high.x, 8.f, 1.f);
    EXPECT_NEAR(low.y, -8.f, 1.f);
    EXPECT_NEAR(high.y, 8.f, 1.f);
    EXPECT_NEAR(page->panel->getPositionX(), 0.f, 1e-3f);
    EXPECT_NEAR(page->panel->getPositionY(), 0.f, 1e-3f);

    t = secondsUntil([&] { return plays("music/Star2.wav") == 1; });
    EXPECT_NEAR(t, 1.21f, kTimeTolerance);
    EXPECT_EQ(plays("music/win.wav"), 0);
    // The win sound follows the last star by one second: 1.21 + 1.0 = 2.21 s with two stars.
    t = secondsUntil([&] { return plays("music/win.wav") == 1; });
    EXPECT_NEAR(t, 2.21f, kTimeTolerance);
    // Two more seconds give a third star or a repeated win sound time to show up, and let the
    // sparks burn out and remove themselves.
    stepSeconds(2.f);
    EXPECT_EQ(plays("music/Star3.wav"), 0);
    EXPECT_EQ(plays("music/win.wav"), 1);
    EXPECT_TRUE(childrenOf<QvParticle>(page->panel).empty()) << "the sparks stayed";
    EXPECT_EQ(stars[1]->getScale(), 1.f);
}

// The coin reward of a won round, with the game's qv.ini: 10 coins a star and 20 more the first
// time a level is won. It is in the balance and the saved record at once, and floats as "+n"
// over the coin counter once the currency bar is down; the balance stops at the top of the save
// record's range, and with no room left nothing floats.
TEST_F(PageOverTest, WonRoundEarnsCoinsFloatedOverTheCounterAndSaved) {
    constexpr int kTop = 999999999;  // the largest balance the save record keeps
    struct Case {
        const char* name;
        int level;
        int starsBefore;  // 0: never won
        int stars;
        int coinsBefore;
        int coinsAfter;
        const char* word;  // "" when nothing floats
    };
    // First win with three stars: 3 x 10 + 20 = 50, so 10 becomes 60. A repeat earns 30. One star
    // after three still earns 10, although the stored stars stay at three. Near the cap 30 are
    // earned but only 4 fit, and the floating word shows the 4 that were added.
    const Case cases[] = {
        {"first win, three stars", 3, 0, 3, 10, 60, "+50"},
        {"second win, three stars", 3, 3, 3, 60, 90, "+30"},
        {"first win, one star", 52, 0, 1, 0, 30, "+30"},
        {"second win, one star after three", 52, 3, 1, 7, 17, "+10"},
        {"near the cap", 8, 2, 3, kTop - 4, kTop, "+4"},
        {"at the cap", 8, 2, 3, kTop, kTop, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A level counts as never won when its stars are 0, even if it is unlocked, so the stars
        // decide whether the first-win bonus is due.
        PageData* data = PageData::getInstance();
        data->levelUnlocked[c.level - 1] = 1;
        data->levelStars[c.level - 1] = c.starsBefore;
        data->coins = c.coinsBefore;
        PageOver* page = showWon(c.level, c.stars, 300);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->currencyBar, nullptr);
        EXPECT_EQ(data->coins, c.coinsAfter);
        EXPECT_EQ(data->levelStars[c.level - 1], std::max(c.starsBefore, c.stars));
        EXPECT_EQ(storedRecord().coins, c.coinsAfter) << "saved with the result";

        // Nothing floats while the bar is still coming down.
        EXPECT_TRUE(childrenOf<FlowWord>(page->currencyBar).empty());
        // By 1.6 s the bar has come down and the word has been added, but has not yet removed
        // itself.
        stepSeconds(1.6f);
        const std::vector<FlowWord*> words = childrenOf<FlowWord>(page->currencyBar);
        if (std::string(c.word).empty()) {
            EXPECT_TRUE(words.empty());
        } else {
            ASSERT_EQ(words.size(), 1u);
            ASSERT_NE(words.front()->getLabel(), nullptr);
            EXPECT_EQ(words.front()->getLabel()->getString(), c.word);
            // Over the counter, which is on screen by now.
            QvLabel* counter = page->currencyBar->coinLabel;
            // The word and the counter have different parents, so their positions can only be
            // compared in world space.
            const Vec2 at = words.front()->getLabel()->getParent()->convertToWorldSpace(
                words.front()->getLabel()->getPosition());
            const Vec2 label = counter->getParent()->convertToWorldSpace(counter->getPosition());
            // The word drifts as it floats, so only its neighbourhood is checked: within 25 units
            // of the counter's height and to the right of it.
            EXPECT_NEAR(at.y, label.y, 25.f);
            EXPECT_GT(at.x, label.x);
            EXPECT_TRUE(qv_vsRect().containsPoint(at));
        }
        EXPECT_EQ(page->currencyBar->coinLabel->getString(), std::to_string(c.coinsAfter));
    }
}

// Three first wins with three stars from a fresh start pay for the first coin prop (100 coins)
// by the time it can be bought, at level 4.
TEST_F(PageOverTest, ThreeThreeStarWinsPayForTheFirstCoinProp) {
    // Coins are not touched between the passes, so the rewards add up: three first wins at 50 each
    // make 150, enough for the 100 needed. The check is a lower bound, so it leaves room for other
    // reward settings.
    PageData* data = PageData::getInstance();
    data->reset();
    for (int level = 1; level <= 3; ++level) {
        data->levelUnlocked[level - 1] = 1;
        ASSERT_NE(showWon(level, 3, 200), nullptr);
    }
    EXPECT_GE(data->coins, 100);
}

// Level 12 has a better score on record, so 900 leaves the 1200 standing. Level 13 has only 500,
// so 900 replaces it and both numbers on the board read the same.
TEST_F(PageOverTest, ScoreBoardShowsScoreAndBestAndGrowsInAfterTwoSeconds) {
    PageData* data = PageData::getInstance();
    data->bestScore[11] = 1200;
    data->bestScore[12] = 500;
    struct Case {
        int level;
        int score;
        int best;
    };
    for (const Case& c : {Case{12, 900, 1200}, Case{13, 900, 900}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PageOver* page = showWon(c.level, 3, c.score);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(data->bestScore[c.level - 1], c.best);

        QvSprite* panelPicture = pictureOf(page->panel, "p6-02.png1");
        ASSERT_NE(panelPicture, nullptr);
        // The score layer is recognised by the board picture it holds, one level below the panel.
        engine::Node* scoreLayer = nullptr;
        for (engine::Node* child : page->panel->getChildren()) {
            if (pictureOf(child, "p13-05.png1")) {
                scoreLayer = child;
            }
        }
        ASSERT_NE(scoreLayer, nullptr);
        EXPECT_EQ(scoreLayer->getLocalZOrder(), 2);
        QvSprite* board = pictureOf(scoreLayer, "p13-05.png1");
        const engine::Size size = board->getContentSize();
        // Child order tells the two labels apart: the round's score was added first, the best
        // score second.
        std::vector<QvLabel*> labels = childrenOf<QvLabel>(scoreLayer);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->getString(), std::to_string(c.score));
        EXPECT_EQ(labels[1]->getString(), std::to_string(c.best));
        // The numbers start a little over half the board's width to the right of its centre, one
        // above and one below the middle. Their anchor is the left edge, so a longer number grows
        // to the right and its start stays in line.
        EXPECT_EQ(labels[0]->getPosition(),
                  (board->getPosition() + Vec2{0.55f * size.width, size.height / 3.95f}));
        EXPECT_EQ(labels[1]->getPosition(),
                  (board->getPosition() + Vec2{0.55f * size.width, -size.height / 2.85f}));
        EXPECT_EQ(labels[0]->getAnchorPoint(), (Vec2{0.f, 0.5f}));

        // Grown in, the board stands where its design puts it on screen.
        EXPECT_FLOAT_EQ(scoreLayer->getScale(), 0.f);
        // The waits add up: 1.98 s still hidden, 2.25 s growing, 2.32 s at full size, 2.45 s at
        // the peak of the pulse, 2.95 s back at rest. Changing one of them shifts all the checks
        // after it.
        stepSeconds(1.98f);
        EXPECT_FLOAT_EQ(scoreLayer->getScale(), 0.f);
        stepSeconds(0.27f);
        EXPECT_LT(scoreLayer->getScale(), 1.f);
        EXPECT_FLOAT_EQ(labels[0]->getScale(), 0.8f) << "pulsed before 2.3 s";
        stepSeconds(0.07f);
        EXPECT_FLOAT_EQ(scoreLayer->getScale(), 1.f);
        // The layer's scale enters the conversion, so the board reaches its design place only once
        // the layer has grown to 1.
        const Vec2 onScreen = scoreLayer->convertToWorldSpace(board->getPosition());
        const Vec2 designed =
            qv_gatePositionRelateTo("p6-02.png1", panelPicture, "p13-05.png1", nullptr);
        EXPECT_NEAR(onScreen.x, designed.x, 1e-3f);
        EXPECT_NEAR(onScreen.y, designed.y, 1e-3f);
        // The numbers pulse from 2.3 s: up to full size in 0.15 s, back to 0.8.
        stepSeconds(0.13f);
        EXPECT_NEAR(labels[1]->getScale(), 1.f, 0.02f);
        stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(labels[1]->getScale(), 0.8f);
    }
}

TEST_F(PageOverTest, RetryAndNextWidenFromTheirOuterEdgesAfterTheCloseButtonBreathes) {
    PageOver* page = showWon(5, 1, 200);
    ASSERT_NE(page, nullptr);
    QvSprite* panelPicture = pictureOf(page->panel, "p6-02.png1");
    ASSERT_NE(panelPicture, nullptr);
    struct Case {
        int tag;
        const char* picture;
        float anchorX;
        float edgeSign;  // the edge that stays put: -1 left, +1 right
    };
    // Scaling works from the anchor, so the anchored edge stands still while the button widens. A
    // button 100 wide centred on 300 would sit at 250 with its left edge anchored, or at 350 with
    // its right edge.
    const Case cases[] = {{5, "p13-06.png1", 0.f, -1.f}, {6, "p13-07.png1", 1.f, 1.f}};
    for (const Case& c : cases) {
        auto* button = dynamic_cast<QvMenu*>(page->panel->getChildByTag(c.tag));
        ASSERT_NE(button, nullptr) << c.tag;
        const Vec2 centre = qv_gatePositionRelateTo("p6-02.png1", panelPicture, c.picture, nullptr);
        const float half = qv_gateGetSizeOfPng1(c.picture).width / 2.f;
        EXPECT_FLOAT_EQ(button->getAnchorPoint().x, c.anchorX);
        EXPECT_FLOAT_EQ(button->getPositionX(), centre.x + c.edgeSign * half);
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.f);
    }
    auto* close = page->panel->getChildByTag(4);
    ASSERT_NE(close, nullptr);
    // Breathing reaches its widest, 1.07, one second after it starts. The close button is there at
    // 1.0 s, while the other two are still at width 0 at 2.15 s and full by 2.45 s.
    stepSeconds(1.f);
    EXPECT_NEAR(close->getScaleX(), 1.07f, 0.01f) << "breathes from the start";
    stepSeconds(1.15f);
    EXPECT_FLOAT_EQ(page->panel->getChildByTag(5)->getScaleX(), 0.f) << "widened early";
    stepSeconds(0.3f);
    for (const Case& c : cases) {
        engine::Node* button = page->panel->getChildByTag(c.tag);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
        // Wide again, the button covers its design picture on screen.
        const engine::Rect box = button->getBoundingBox();
        const Vec2 centre = qv_gatePositionRelateTo("p6-02.png1", panelPicture, c.picture, nullptr);
        EXPECT_NEAR(box.getMidX(), centre.x, 1e-3f);
    }
    // This brings the clock to 3.5 s, one second after the breathing of the widened buttons
    // starts.
    stepSeconds(1.05f);
    EXPECT_NEAR(page->panel->getChildByTag(6)->getScaleX(), 1.07f, 0.01f) << "breathes from 2.5 s";
}

// Where next leads and what the win stores, read back from the store before anything is
// pressed.
TEST_F(PageOverTest, NextLevelRules) {
    // nextUnlocked is what the store must hold for the following level, and newBag what PageData
    // must hold after the win. curBagAfter is compared only when next leads to "PageLevelBag".
    struct Case {
        int level;
        bool nextAlreadyUnlocked;
        bool nextUnlocked;
        int newBag;
        const char* scene;
        int curLevelAfter;
        int curBagAfter;
    };
    // A bag holds 20 levels. Inside one, next unlocks the following level and enters it: 13 leads
    // to 14. At the end of a bag, curLevel stays and the bag page opens on the following bag, 20 /
    // 20 = 1 or 40 / 20 = 2 counted from 0. The level behind it is not unlocked by the win; newBag
    // names the bag unless that level was already open. 200 is the last level, so the view returns
    // to bag 0.
    const Case cases[] = {
        {13, false, true, 0, "PageEnterGame", 14, 0},
        {20, false, false, 1, "PageLevelBag", 20, 1},
        {20, true, true, 0, "PageLevelBag", 20, 1},
        {40, false, false, 2, "PageLevelBag", 40, 2},
        {200, false, false, 0, "PageLevelBag", 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) +
                     (c.nextAlreadyUnlocked ? " replayed" : " first win"));
        PageData* data = PageData::getInstance();
        // Each case starts from a reset record so that no unlock or star of the previous one
        // carries over. The sound switch is set again because the menu sound is counted below.
        data->reset();
        data->newBag = 0;
        data->soundOn = 1;
        data->levelUnlocked[c.level - 1] = 1;
        // Level 200 has no following level, so the slot after it is neither written here nor read
        // below.
        if (c.level < 200) {
            data->levelUnlocked[c.level] = c.nextAlreadyUnlocked ? 1 : 0;
        }
        // No case expects bag 7 or a false bagView, so the checks at the end can pass only if next
        // has really written both.
        data->curBag = 7;
        data->bagView = false;
        PageOver* page = showWon(c.level, 2, 333);
        ASSERT_NE(page, nullptr);
        harness().step();  // the save is written at the next frame

        const SaveRecord stored = storedRecord();
        EXPECT_EQ(stored.levelStars[c.level - 1], 2);
        EXPECT_EQ(stored.bestScore[c.level - 1], 333);
        if (c.level < 200) {
            EXPECT_EQ(stored.levelUnlocked[c.level], c.nextUnlocked ? 1 : 0);
        }
        EXPECT_EQ(data->newBag, c.newBag);

        stepSeconds(2.5f);
        tapButton(page, 6);
        EXPECT_EQ(plays("music/menu.wav"), 1);
        // The scene changes 0.8 s after the tap, once the panel has left: the first wait stays
        // short of that and the second passes it.
        stepSeconds(0.75f);
        EXPECT_STREQ(runningSceneName(), "PageOver") << "left before 0.8 s";
        stepSeconds(0.1f);
        EXPECT_STREQ(runningSceneName(), c.scene);
        EXPECT_EQ(data->curLevel, c.curLevelAfter);
        if (std::string(c.scene) == "PageLevelBag") {
            EXPECT_EQ(data->curBag, c.curBagAfter);
            EXPECT_TRUE(data->bagView);
        }
        // The menu sound is expected exactly once per case, so the calls are cleared before the
        // next one.
        audio().clearCalls();
    }
}

TEST_F(PageOverTest, CloseAndRetryLeaveAfterThePanelAndADoubleTapCountsOnce) {
    struct Case {
        int tag;
        const char* scene;
    };
    // An empty scene name marks the next button. It leads to "PageEnterGame" like retry, and is
    // told apart by the level: 13 moves on to 14, while a second counted tap would make it 15.
    for (const Case& c : {Case{4, "PageLevelBag"}, Case{5, "PageEnterGame"}, Case{6, ""}}) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        PageOver* page = showWon(13, 3, 100);
        ASSERT_NE(page, nullptr);
        stepSeconds(2.5f);
        tapButton(page, c.tag);
        // The second tap lands while the panel is on its way out.
        tapButton(page, c.tag);
        stepSeconds(1.f);
        EXPECT_STREQ(runningSceneName(), *c.scene ? c.scene : "PageEnterGame");
        // Retry keeps the level; next moves on by one level only, however often it is tapped.
        EXPECT_EQ(PageData::getInstance()->curLevel, c.tag == 6 ? 14 : 13);
        PageData::getInstance()->curLevel = 13;
    }
}

// [SECTION] Lost round

TEST_F(PageOverTest, LostPanelOffersTheContinueWithItsPriceAndCountdown) {
    struct Case {
        unsigned char endReason;
        const char* title;
    };
    // The end reason changes only the title picture among the things checked here; buttons, price
    // and countdown are the same for both.
    for (const Case& c : {Case{1, "p14-01.png1"}, Case{0, "p14-01-01.png1"}}) {
        SCOPED_TRACE("end reason " + std::to_string(c.endReason));
        audio().clearCalls();
        PageOver* page = showLost(c.endReason, 10);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(plays("music/lose.wav"), 1);
        QvSprite* panelPicture = pictureOf(page->panel, "p6-02.png1");
        ASSERT_NE(panelPicture, nullptr);
        QvSprite* title = pictureOf(page->panel, c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(),
                  qv_gatePositionRelateTo("p6-02.png1", panelPicture, c.title, nullptr));
        // Listed in tag order, so tag - 1 is the index.
        const char* buttons[] = {"p6-01.png1", "p14-02.png1", "p14-03.png1"};
        for (int tag = 1; tag <= 3; ++tag) {
            auto* button = dynamic_cast<QvMenu*>(page->panel->getChildByTag(tag));
            ASSERT_NE(button, nullptr) << tag;
            EXPECT_EQ(button->getPosition(), qv_gatePositionRelateTo("p6-02.png1", panelPicture,
                                                                     buttons[tag - 1], nullptr));
        }
        engine::Node* continueButton = page->panel->getChildByTag(3);
        // The panel has two labels, and the one that is not the countdown is the price.
        QvLabel* price = nullptr;
        for (QvLabel* label : childrenOf<QvLabel>(page->panel)) {
            if (label != page->countdownLabel) {
                price = label;
            }
        }
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), "3");
        EXPECT_EQ(price->getPosition(), (continueButton->getPosition() +
                                         Vec2{0.3f * continueButton->getContentSize().width, 0.f}));
        ASSERT_NE(page->countdownLabel, nullptr);
        EXPECT_EQ(page->countdownLabel->getString(), "10");
        // The countdown is centred on the frame, 20 units below its top edge.
        EXPECT_EQ(page->countdownLabel->getPosition(),
                  (Vec2{panelPicture->getPositionX(),
                        panelPicture->getPositionY() + panelPicture->getContentSize().height / 2.f -
                            20.f}));
        EXPECT_TRUE(page->counting);

        // The title wobbles once: -15 degrees at 1.0 s, +15 at 1.3 s, upright at 1.6 s.
        stepSeconds(1.f);
        EXPECT_NEAR(title->getRotation(), -15.f, 1.f);
        stepSeconds(0.3f);
        EXPECT_NEAR(title->getRotation(), 15.f, 1.f);
        // The last wait ends at 1.65 s, just past the end of the wobble, so the angle can be
        // compared exactly.
        stepSeconds(0.35f);
        EXPECT_FLOAT_EQ(title->getRotation(), 0.f);
    }
}

// Two diamonds are one short of the price, so the offer can be refused but not bought.
TEST_F(PageOverTest, WithoutDiamondsTheOfferRunsOutIntoTheGameOverPanel) {
    PageData* data = PageData::getInstance();
    data->coins = 77;
    PageOver* page = showLost(1, 2);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->currencyBar, nullptr);
    // The number drops at each full second: it reads 10 until 1.0 s and 1 from 9 to 10 s, and the
    // offer ends without showing a 0.
    stepSeconds(0.9f);
    EXPECT_EQ(page->countdownLabel->getString(), "10") << "the first second";
    EXPECT_EQ(page->currencyBar->coinLabel->getString(), "77");
    data->coins = 78;  // the coin counter follows the balance every frame
    harness().step();
    EXPECT_EQ(page->currencyBar->coinLabel->getString(), "78");

    tapButton(page, 3);
    // A refused purchase only brings up the host's message box: nothing is spent and the buttons
    // stay in use.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], (RecordingHost::Call{"doMsgBoxOnGL", {"", "Out of Diamond"}}));
    EXPECT_EQ(data->diamonds, 2);
    EXPECT_TRUE(page->counting) << "the countdown goes on";

    // 1 just before the end at 10 s, then the panel hides.
    const float end = secondsUntil([&] { return !page->counting; });
    EXPECT_NEAR(end, 10.f, kTimeTolerance);
    EXPECT_EQ(page->countdownLabel->getString(), "1");
    EXPECT_EQ(plays("music/realOver.wav"), 0);
    // The game-over panel and its sound come 0.8 s after the countdown ends, when the lost panel
    // has hidden itself.
    stepSeconds(0.75f);
    EXPECT_EQ(plays("music/realOver.wav"), 0);
    stepSeconds(0.1f);
    EXPECT_EQ(plays("music/realOver.wav"), 1);
    EXPECT_TRUE(data->finalLossShown);
    // The label goes away with the lost panel and its pointer is cleared, so countdownLabel may be
    // used only while that panel stands.
    EXPECT_EQ(page->countdownLabel, nullptr);
    EXPECT_NE(pictureOf(page->panel, "p14-04.png1"), nullptr);
    EXPECT_NE(pictureOf(page->panel, "p13-01.png1"), nullptr);
    EXPECT_EQ(pictureOf(page->panel, "p6-02.png1")->getLocalZOrder(), -1);
    EXPECT_EQ(pictureOf(page->panel, "p14-01.png1"), nullptr) << "the lost panel stayed";
    // Exactly two buttons remain, which shows that the three of the lost panel were removed and
    // not just covered.
    EXPECT_EQ(childrenOf<QvMenu>(page->panel).size(), 2u);
    EXPECT_STREQ(runningSceneName(), "PageOver");
}

TEST_F(PageOverTest, BuyingTheContinueSpendsThreeDiamondsAndStartsTheRoundAgain) {
    PageData* data = PageData::getInstance();
    // Set before showLost(), which does not write lastScore, so the check at the end can tell
    // whether the continue kept it.
    data->lastScore = 640;
    PageOver* page = showLost(0, 5);
    ASSERT_NE(page, nullptr);
    stepSeconds(1.f);
    tapButton(page, 3);
    // 5 - 3 = 2 is booked at the tap itself, before the panel leaves, together with the 50 s for
    // the continued round and the "-3" over the bar.
    EXPECT_EQ(data->diamonds, 2);
    EXPECT_FLOAT_EQ(data->continueTime, 50.f);
    EXPECT_FALSE(page->counting);
    EXPECT_EQ(page->currencyBar->diamondLabel->getString(), "2");
    std::vector<FlowWord*> words = childrenOf<FlowWord>(page->currencyBar);
    ASSERT_EQ(words.size(), 1u);
    ASSERT_NE(words[0]->getLabel(), nullptr);
    EXPECT_EQ(words[0]->getLabel()->getString(), "-3");
    // With all three buttons disabled, a further tap can neither spend diamonds again nor give up
    // the round while the panel leaves.
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_FALSE(dynamic_cast<QvMenu*>(page->panel->getChildByTag(tag))->isEnabled()) << tag;
    }
    // The save is written one frame later, so the store is read only after this step.
    harness().step();
    EXPECT_EQ(storedRecord().diamonds, 2);

    stepSeconds(0.7f);
    EXPECT_STREQ(runningSceneName(), "PageOver");
    stepSeconds(0.15f);
    EXPECT_STREQ(runningSceneName(), "PageGame");
    EXPECT_EQ(data->lastScore, 640) << "a continued round keeps its score";
    EXPECT_FLOAT_EQ(data->continueTime, 50.f);
    EXPECT_EQ(plays("music/realOver.wav"), 0);
}

// Both buttons stop the countdown at once and lead to the same panel, about 0.8 s later and
// without touching the diamonds.
TEST_F(PageOverTest, CloseOrGiveUpGoesStraightToTheGameOverPanel) {
    for (int tag : {1, 2}) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        audio().clearCalls();
        PageOver* page = showLost(1, 10);
        ASSERT_NE(page, nullptr);
        stepSeconds(1.f);
        tapButton(page, tag);
        EXPECT_FALSE(page->counting);
        stepSeconds(0.85f);
        EXPECT_EQ(plays("music/realOver.wav"), 1);
        EXPECT_NE(pictureOf(page->panel, "p14-04.png1"), nullptr);
        EXPECT_EQ(PageData::getInstance()->diamonds, 10);
    }
}

// showLost() would clear finalLossShown, so the state is set by hand. The game-over panel then
// stands from the start, without either losing sound.
TEST_F(PageOverTest, AShownGameOverSkipsTheOffer) {
    PageData* data = PageData::getInstance();
    data->lastWin = false;
    data->finalLossShown = true;
    PageOver* page = showOver("PageGame");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->counting);
    EXPECT_EQ(plays("music/lose.wav"), 0);
    EXPECT_EQ(page->panel->getChildByTag(3), nullptr);
    EXPECT_NE(pictureOf(page->panel, "p14-04.png1"), nullptr);
    // Longer than the 10 s countdown plus the 0.8 s of the panel change, so an offer still running
    // unseen would show itself by its sound.
    stepSeconds(12.f);
    EXPECT_EQ(plays("music/realOver.wav"), 0);
    EXPECT_STREQ(runningSceneName(), "PageOver");
}

TEST_F(PageOverTest, GameOverRetryClearsTheCarriedRoundAndCloseGoesToTheMainMenu) {
    struct Case {
        int tag;
        const char* scene;
        int lastScore;
    };
    // Retry starts afresh, so the carried score and extra time go to 0; close leaves them at 640
    // and 50.
    for (const Case& c : {Case{1, "PageEnterGame", 0}, Case{2, "PageMain", 640}}) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        PageData* data = PageData::getInstance();
        data->lastWin = false;
        data->finalLossShown = true;
        data->lastScore = 640;
        data->continueTime = 50.f;
        PageOver* page = showOver("PageGame");
        ASSERT_NE(page, nullptr);
        auto* button = dynamic_cast<QvMenu*>(page->panel->getChildByTag(c.tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getContentSize(),
                  qv_gateGetSizeOfPng1(c.tag == 1 ? "p14-05.png1" : "p6-01.png1"));
        stepSeconds(1.f);
        tapButton(page, c.tag);
        // The second tap reaches a panel that is already leaving and must not start another scene
        // change.
        tapButton(page, c.tag);
        stepSeconds(0.7f);
        EXPECT_STREQ(runningSceneName(), "PageOver");
        stepSeconds(0.1f);
        EXPECT_STREQ(runningSceneName(), c.scene);
        // Remembering the scene itself, not its name, also catches a second change to a scene of
        // the same name.
        const engine::Scene* next = engine::Director::getInstance().getRunningScene();
        stepSeconds(0.5f);
        EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next) << "changed twice";
        EXPECT_EQ(data->lastScore, c.lastScore);
        EXPECT_FLOAT_EQ(data->continueTime, c.tag == 1 ? 0.f : 50.f);
    }
}

// [SECTION] Screen

TEST_F(PageOverTest, StillPictureOfTheRoundDimsAndTheBarStaysOnTop) {
    struct Case {
        const char* below;
        int opacity;
    };
    // Only a round below is dimmed, to 125 of 255; over another scene the picture stays fully
    // opaque.
    for (const Case& c : {Case{"PageGame", 125}, Case{"PageLevelBag", 255}}) {
        SCOPED_TRACE(c.below);
        PageOver* page = showOver(c.below);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(PageData::getInstance()->curScreen, 5);
        engine::Sprite* still = nullptr;
        // The still picture is recognised by its depth of -100, which puts it behind the rest of
        // the screen.
        for (engine::Node* child : page->getChildren()) {
            if (child->getLocalZOrder() == -100) {
                still = dynamic_cast<engine::Sprite*>(child);
            }
        }
        ASSERT_NE(still, nullptr);
        // The picture's texture may have another width than the visible area, so it is scaled to
        // fit: a texture 2560 wide over 1280 visible units needs 0.5.
        EXPECT_FLOAT_EQ(still->getScale(),
                        qv_vsWidth() / still->getTexture()->getContentSize().width);
        EXPECT_EQ(still->getPosition(), qv_vsCenter());
        // By 1.05 s the dimming has finished, so the opacity can be compared exactly.
        stepSeconds(1.05f);
        EXPECT_EQ(still->getOpacity(), c.opacity);
        ASSERT_NE(page->currencyBar, nullptr);
        EXPECT_GT(page->currencyBar->getLocalZOrder(), page->panel->getLocalZOrder());
    }
}

}  // namespace

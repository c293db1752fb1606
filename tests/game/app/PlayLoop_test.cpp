// The whole play loop as a new player meets it, driven by taps on the screen: main menu, level
// selection with the first daily reward, the grid of the first bag, level entry, a won round,
// the result, on to the next level's entry and back to the grid, and what the store holds then.

#include <gtest/gtest.h>

#include "game/round/PageGame.h"
#include "game/screens/PageDaily.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageMain.h"
#include "game/screens/PageOver.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPageView.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "tests/game/screens/MenuScreenFixture.h"

namespace {

class PlayLoop : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
        PageDaily::setClock([] { return DailyDay{2026, 3, 1}; });
        qv_randSeed(7);
    }
    void TearDown() override {
        PageDaily::setClock(nullptr);
        MenuScreenFixture::TearDown();
    }

    static engine::Node* runningScene() {
        return engine::Director::getInstance().getRunningScene();
    }

    // The screen layer of the running scene, as a `Page`.
    template <class Page>
    static Page* running() {
        engine::Node* scene = runningScene();
        return scene ? screenOf<Page>(scene) : nullptr;
    }

    // The first button with `tag` below `root`, depth first.
    static QvMenu* findButton(engine::Node* root, int tag) {
        for (engine::Node* child : root->getChildren()) {
            auto* button = dynamic_cast<QvMenu*>(child);
            if (button && button->getTag() == tag) {
                return button;
            }
            if (QvMenu* found = findButton(child, tag)) {
                return found;
            }
        }
        return nullptr;
    }

    // A finger down and up on the middle of `node` as the player sees it.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        harness().step();
    }

    // From the level entry: start without props (the round comes 0.8 s after the panel begins
    // to hide); past its countdown the goal is reached, and the round ends as a win on the
    // result screen.
    void startAndWinTheRound() {
        stepSeconds(1.f);
        tap(running<PageEnterGame>()->getStartButton());
        stepSeconds(1.f);
        ASSERT_STREQ(runningSceneName(), "PageGame");
        PageGame* round = running<PageGame>();
        ASSERT_NE(round, nullptr);
        stepSeconds(3.3f);
        round->board().score = round->board().goalScore - 5;
        round->round().addScore(0);
        stepSeconds(15.f);
        ASSERT_STREQ(runningSceneName(), "PageOver");
        ASSERT_TRUE(PageData::getInstance()->lastWin);
    }
};

TEST_F(PlayLoop, ANewPlayerClaimsTheDailyRewardWinsLevelOneAndGoesOnToLevelTwo) {
    PageData* data = PageData::getInstance();
    const int startDiamonds = data->diamonds;

    // Main menu: a tap on the background leads to the level selection's bag view.
    show<PageMain>(PageMain::createScene());
    stepSeconds(1.6f);
    harness().tap(qv_vsAt(0.5f, 0.3f));
    harness().step();
    ASSERT_STREQ(runningSceneName(), "PageLevelBag");

    // A new player is offered the first day at once; the claim rebuilds the level selection.
    stepSeconds(1.f);
    PageDaily* daily = running<PageDaily>();
    ASSERT_NE(daily, nullptr) << "the first daily reward is offered on entry";
    EXPECT_EQ(data->dailyOffer, 0);
    const engine::Node* offeredScene = runningScene();
    tap(daily->panel->getChildByTag(1));
    EXPECT_EQ(data->diamonds, startDiamonds + 3);
    stepSeconds(2.5f);
    ASSERT_STREQ(runningSceneName(), "PageLevelBag");
    ASSERT_NE(runningScene(), offeredScene);
    EXPECT_EQ(running<PageDaily>(), nullptr) << "claimed today: no second offer";

    // The first bag, centred and open, leads to its grid; level 1 to its entry.
    PageLevelBag* bags = running<PageLevelBag>();
    ASSERT_NE(bags, nullptr);
    ASSERT_NE(bags->bagLayer, nullptr);
    stepSeconds(0.5f);
    tap(findButton(bags->bagLayer, 1));
    ASSERT_NE(bags->levelLayer, nullptr);
    EXPECT_FALSE(data->bagView);
    stepSeconds(1.5f);
    QvMenu* levelTwo = findButton(bags->levelLayer, 2);
    ASSERT_NE(levelTwo, nullptr);
    EXPECT_FALSE(levelTwo->isEnabled()) << "level 2 is locked before the first win";
    tap(findButton(bags->levelLayer, 1));
    ASSERT_STREQ(runningSceneName(), "PageEnterGame");
    EXPECT_EQ(data->curLevel, 1);

    ASSERT_NO_FATAL_FAILURE(startAndWinTheRound());
    const int stars = data->lastStars;
    const int score = data->lastScore;
    ASSERT_GE(stars, 1);
    ASSERT_LE(stars, 3);

    // The result is saved before anything is pressed: level 2 open, stars and best score kept.
    const SaveRecord afterWin = storedRecord();
    EXPECT_EQ(afterWin.levelUnlocked[1], 1);
    EXPECT_EQ(afterWin.levelStars[0], stars);
    EXPECT_EQ(afterWin.bestScore[0], score);
    EXPECT_EQ(afterWin.diamonds, startDiamonds + 3);

    // Next: the entry of level 2; close: the grid it came from, with level 2 open.
    stepSeconds(3.f);
    tap(findButton(running<PageOver>()->panel, 6));
    stepSeconds(1.f);
    ASSERT_STREQ(runningSceneName(), "PageEnterGame");
    EXPECT_EQ(data->curLevel, 2);
    stepSeconds(1.f);
    tap(running<PageEnterGame>()->getCloseButton());
    stepSeconds(1.f);
    ASSERT_STREQ(runningSceneName(), "PageLevelBag");
    bags = running<PageLevelBag>();
    ASSERT_NE(bags, nullptr);
    ASSERT_NE(bags->levelLayer, nullptr) << "back on the grid the player came from";
    stepSeconds(1.5f);
    levelTwo = findButton(bags->levelLayer, 2);
    ASSERT_NE(levelTwo, nullptr);
    EXPECT_TRUE(levelTwo->isEnabled());
    EXPECT_TRUE(host.calls.empty()) << "a picture or font could not be found";
}

// A player who has every level of the first bag open wins level 20 and then either looks
// around first (back to the grid, level 7's entry and back) or quits the game; the next bag
// view opens the second bag with level 21, and the bag stays open on the next visit.
TEST_F(PlayLoop, WinningTheLastLevelOfABagOpensTheNextBagWhateverComesBetween) {
    struct Case {
        const char* name;
        bool quitBeforeTheBagView;
    };
    const Case cases[] = {
        {"back to the grid, level 7 picked and left, then the bag view", false},
        {"the game quit on the result screen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageData::destroyInstance();
        PageData* data = PageData::getInstance();
        data->reset();
        for (int level = 1; level <= 20; ++level) {
            data->levelUnlocked[level - 1] = 1;
            data->levelStars[level - 1] = level < 20 ? 2 : 0;
        }
        // The props of the first bag were shown as they unlocked.
        for (int i = 0; i < SaveRecord::kPropCount; ++i) {
            if (data->propUnlockLevel[i] < 20) {
                data->propUnlockSeen[i] = data->propUnlockLevel[i] + 1;
            }
        }
        data->dailyShown = true;
        data->curBag = 0;
        data->bagView = false;

        // The grid of the first bag: level 20, its entry, the round won.
        show<PageLevelBag>(PageLevelBag::createScene());
        stepSeconds(1.5f);
        tap(findButton(running<PageLevelBag>()->levelLayer, 20));
        ASSERT_STREQ(runningSceneName(), "PageEnterGame");
        ASSERT_NO_FATAL_FAILURE(startAndWinTheRound());
        EXPECT_EQ(storedRecord().levelUnlocked[20], 0) << "opened by the bag view, not here";

        if (c.quitBeforeTheBagView) {
            PageData::destroyInstance();  // what the next start reads is the store
            data = PageData::getInstance();
            data->dailyShown = true;
            show<PageLevelBag>(PageLevelBag::createScene());
        } else {
            // Close: the grid; level 7's entry and its close; back: the bag view.
            stepSeconds(3.f);
            tap(findButton(running<PageOver>()->panel, 4));
            stepSeconds(1.f);
            ASSERT_STREQ(runningSceneName(), "PageLevelBag");
            ASSERT_NE(running<PageLevelBag>()->levelLayer, nullptr);
            stepSeconds(1.5f);
            tap(findButton(running<PageLevelBag>()->levelLayer, 7));
            ASSERT_STREQ(runningSceneName(), "PageEnterGame");
            EXPECT_EQ(data->curLevel, 7);
            stepSeconds(1.f);
            tap(running<PageEnterGame>()->getCloseButton());
            stepSeconds(1.f);
            ASSERT_STREQ(runningSceneName(), "PageLevelBag");
            stepSeconds(0.5f);
            harness().tap(qv_gateGetPositionOfPng1InScreen("p2-01.png1"));
            harness().step();
        }

        // The bag view: the second bag opens, with level 21 and nothing else.
        PageLevelBag* bags = running<PageLevelBag>();
        ASSERT_NE(bags, nullptr);
        ASSERT_NE(bags->pageView, nullptr);
        QvMenu* second = findButton(bags->pageView->getPage(1), 2);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->isEnabled()) << "locked until the opening has played";
        stepSeconds(2.f);
        EXPECT_TRUE(second->isEnabled());
        const SaveRecord saved = storedRecord();
        EXPECT_EQ(saved.levelUnlocked[20], 1) << "level 21";
        EXPECT_EQ(saved.levelUnlocked[21], 0) << "level 22";

        // The next visit finds the bag open from the start.
        show<PageLevelBag>(PageLevelBag::createScene());
        second = findButton(running<PageLevelBag>()->pageView->getPage(1), 2);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(second->isEnabled());
    }
    EXPECT_TRUE(host.calls.empty()) << "a picture or font could not be found";
}

}  // namespace

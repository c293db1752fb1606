// Damaged save records driven through the screens that read them: whatever bytes the store
// hands back, the player state is brought into range when it is read, and the main menu, the
// currency bar, the round, the level selection with its daily reward, the level entry and the
// result then build, run and answer taps with those values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageDaily.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageMain.h"
#include "game/screens/PageOver.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "tests/game/screens/MenuScreenFixture.h"

namespace {

class DamagedRecordScreens : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
    }

    void TearDown() override {
        PageDaily::setClock(nullptr);
        MenuScreenFixture::TearDown();
    }

    template <class Page>
    static Page* running() {
        engine::Node* scene = engine::Director::getInstance().getRunningScene();
        return scene ? screenOf<Page>(scene) : nullptr;
    }

    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        harness().step();
    }

    // The message boxes since the last call, other than the one that says diamonds ran out.
    std::vector<std::string> unexpectedMessages() {
        std::vector<std::string> texts;
        for (const auto& call : host.calls) {
            const std::string text = call.args.empty() ? "" : call.args.back();
            if (text != "Out of Diamond") {
                texts.push_back(call.method + ": " + text);
            }
        }
        host.calls.clear();
        return texts;
    }

    // Stores `bytes` as the record and has the player state read it afresh.
    static PageData* readStored(const std::vector<unsigned char>& bytes) {
        qv_dataSave("data", bytes.data(), static_cast<int>(bytes.size()));
        PageData::destroyInstance();
        return PageData::getInstance();
    }
};

// Records of the right size: random bytes, every byte 0xFF (every int -1), and random bytes
// with the sign bits set (large negative balances and stars).
std::vector<std::vector<unsigned char>> damagedRecords() {
    std::mt19937 random(2026);
    std::vector<std::vector<unsigned char>> records;
    for (int i = 0; i < 6; ++i) {
        std::vector<unsigned char> r(SaveRecord::kSize);
        for (auto& b : r)
            b = static_cast<unsigned char>(random());
        if (i % 2 == 1) {
            for (size_t k = 3; k < r.size(); k += 4)
                r[k] |= 0x80;
        }
        records.push_back(r);
    }
    records.push_back(std::vector<unsigned char>(SaveRecord::kSize, 0xFF));
    return records;
}

TEST_F(DamagedRecordScreens, MenuCurrencyBarAndRoundWorkWithWhatARecordReadsAs) {
    int round = 0;
    for (const auto& bytes : damagedRecords()) {
        SCOPED_TRACE("record " + std::to_string(round));
        PageData* data = readStored(bytes);

        // Main menu: built with whatever the sound switch reads as; the switch still toggles.
        auto* menu = show<PageMain>(PageMain::createScene());
        ASSERT_NE(menu, nullptr);
        stepSeconds(1.6f);
        const unsigned char soundBefore = data->soundOn;
        ASSERT_TRUE(soundBefore == 0 || soundBefore == 1);
        EXPECT_EQ(menu->soundOffMark->isVisible(), soundBefore == 0);
        harness().tap(qv_gateGetPositionOfPng1InScreen("p1-04.png1"));
        harness().step();
        EXPECT_EQ(data->soundOn, soundBefore ? 0 : 1);

        // Currency bar: the balances it shows are the in-range values.
        auto* scene = QvScene::create();
        BoardLayer* bar = BoardLayer::create();
        scene->addChild(bar);
        harness().runScene(scene);
        stepSeconds(1.f);
        EXPECT_EQ(bar->coinLabel->getString(), std::to_string(data->coins));
        EXPECT_EQ(bar->diamondLabel->getString(), std::to_string(data->diamonds));
        EXPECT_GE(data->coins, 0);
        EXPECT_GE(data->diamonds, 0);

        // The round of a level the record may or may not have opened runs and takes taps.
        data->curLevel = 1 + (round * 37) % SaveRecord::kLevelCount;
        qv_randSeed(static_cast<unsigned>(round) + 1);
        QvScene* roundScene = PageGame::createScene();
        ASSERT_NE(roundScene, nullptr);
        harness().runScene(roundScene);
        qv_setNewestSceneForMenu(roundScene);
        auto* page = dynamic_cast<PageGame*>(roundScene->getChildren().front());
        ASSERT_NE(page, nullptr);
        stepSeconds(3.5f);
        for (int tap = 0; tap < 12; ++tap) {
            harness().tap(page->cellPos(board_cell::tagOf(4, tap % 3)));
            stepSeconds(0.3f);
        }
        EXPECT_STREQ(runningSceneName(), "PageGame");
        ++round;
    }
}

TEST_F(DamagedRecordScreens, LevelSelectionDailyRewardEntryAndResultWorkWithWhatARecordReadsAs) {
    PageDaily::setClock([] { return DailyDay{2026, 3, 1}; });
    const std::vector<std::string> none;
    constexpr int kDailyReward[7] = {3, 7, 11, 15, 17, 20, 25};
    int claims = 0;
    int round = 0;
    for (const auto& bytes : damagedRecords()) {
        SCOPED_TRACE("record " + std::to_string(round));
        PageData* data = readStored(bytes);
        const int bag = round * 3 % 10;

        // The bag view, with the daily check on whatever claims and date the record holds:
        // an offered day is enabled and can be claimed, and the screen comes back.
        data->curBag = bag;
        data->bagView = true;
        show<PageLevelBag>(PageLevelBag::createScene());
        stepSeconds(1.f);
        if (PageDaily* daily = running<PageDaily>()) {
            ASSERT_GE(data->dailyOffer, 0);
            ASSERT_LT(data->dailyOffer, 7);
            auto* offered =
                dynamic_cast<QvMenu*>(daily->panel->getChildByTag(data->dailyOffer + 1));
            ASSERT_NE(offered, nullptr);
            ASSERT_TRUE(offered->isEnabled()) << "the day on offer can be claimed";
            const long long reward = kDailyReward[data->dailyOffer];
            const long long before = data->diamonds;
            tap(offered);
            EXPECT_EQ(data->diamonds, std::min(before + reward, 0LL + SaveRecord::kMaxBalance));
            ++claims;
            stepSeconds(2.5f);
            EXPECT_EQ(running<PageDaily>(), nullptr);
        }
        EXPECT_STREQ(runningSceneName(), "PageLevelBag");

        // The grid of that bag: a cell per level, open exactly where the record says so.
        data->bagView = false;
        PageLevelBag* grid = show<PageLevelBag>(PageLevelBag::createScene());
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->levelLayer, nullptr);
        stepSeconds(2.f);
        int cells = 0;
        for (engine::Node* cell : grid->levelLayer->getChildren()) {
            for (engine::Node* child : cell->getChildren()) {
                if (auto* button = dynamic_cast<QvMenu*>(child)) {
                    const int level = 20 * bag + button->getTag();
                    EXPECT_EQ(button->isEnabled(), data->levelUnlocked[level - 1] == 1);
                    ++cells;
                }
            }
        }
        EXPECT_EQ(cells, 20);

        // The entry of the bag's first level: counts as read, every prop pressed, then start.
        data->curLevel = 20 * bag + 1;
        auto* entry = show<PageEnterGame>(PageEnterGame::createScene());
        ASSERT_NE(entry, nullptr);
        stepSeconds(3.f);
        for (int i = 0; i < SaveRecord::kPropCount; ++i) {
            EXPECT_EQ(entry->getCountLabel(i)->getString(),
                      "+" + std::to_string(data->propCount[i]));
            tap(entry->getPropButton(i));
        }
        stepSeconds(2.f);
        for (int i = 0; i < SaveRecord::kPropCount; ++i) {
            EXPECT_GE(data->propCount[i], 0);
        }
        EXPECT_GE(data->coins, 0);
        EXPECT_GE(data->diamonds, 0);
        tap(entry->getStartButton());
        stepSeconds(2.f);
        EXPECT_STREQ(runningSceneName(), "PageGame");

        // A won result on that level keeps the better stars and score, all in range.
        const int level = data->curLevel;
        const int oldStars = data->levelStars[level - 1];
        const int oldBest = data->bestScore[level - 1];
        data->lastWin = true;
        data->lastStars = 1 + round % 3;
        data->lastScore = 500;
        show<PageOver>(PageOver::createScene());
        stepSeconds(3.f);
        const SaveRecord stored = storedRecord();
        EXPECT_EQ(stored.levelStars[level - 1], std::max(oldStars, 1 + round % 3));
        EXPECT_EQ(stored.bestScore[level - 1], std::max(oldBest, 500));
        EXPECT_EQ(stored.levelUnlocked[level], 1) << "the next level is open after a win";
        EXPECT_EQ(unexpectedMessages(), none);
        ++round;
    }
    EXPECT_GT(claims, 0) << "no record led to a daily offer";
}

}  // namespace

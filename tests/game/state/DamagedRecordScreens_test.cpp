// Damaged save records driven through the screens that read them: whatever bytes the store
// hands back, the player state is brought into range when it is read, and the main menu, the
// currency bar and the round then build, run and answer taps with those values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/round/PageGame.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageMain.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvLabel.h"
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

}  // namespace

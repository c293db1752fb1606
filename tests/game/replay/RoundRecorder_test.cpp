// A round recorded as a player plays it (taps through the window at fixed dt) and played back
// in the same process after the generator and the shared counters have moved on: the file
// holds the round's start, its touches by frame and its end, and the replay ends the same
// way with the same board after every advance.
#include "game/replay/RoundRecorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/director/Director.h"
#include "game/replay/RoundReplay.h"
#include "game/round/PageGame.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/qv_scene.h"
#include "tests/game/screens/MenuScreenFixture.h"

namespace {

namespace fs = std::filesystem;

class RoundRecorderTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        parseEverySheet();
        file_ = fs::path(::testing::TempDir()) /
                ("zorblix_recorded_" + std::to_string(getpid()) + ".round");
    }
    void TearDown() override {
        RoundWatcher::set(nullptr);
        std::error_code ignored;
        fs::remove(file_, ignored);
        MenuScreenFixture::TearDown();
    }

    // A new round, after a frame of another screen as in the game (the result screen, the
    // level entry): a round still on stage would go on drawing from the generator.
    PageGame* showRound() {
        if (engine::Director::getInstance().getRunningScene()) {
            harness().runScene(QvScene::create());
        }
        QvScene* scene = PageGame::createScene();
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        return dynamic_cast<PageGame*>(scene->getChildren().front());
    }

    fs::path file_;
};

TEST_F(RoundRecorderTest, RecordedRoundReplaysTheSameAfterTheProcessMovedOn) {
    PageData* data = PageData::getInstance();
    data->curLevel = 7;
    data->advanceTipPending = 0;
    data->propTaken[0] = 1;  // lane clears may come up among the candies
    RoundRecorder recorder(file_.string(), 4242);
    RoundWatcher::set(&recorder);
    PageGame* page = showRound();
    ASSERT_NE(page, nullptr);

    // A tap during the countdown is refused but still recorded; then moves between lanes
    // every half second, the front of one lane to another, until the round ends.
    harness().step(30);
    harness().tap(page->cellPos(board_cell::tagOf(4, 0)));
    harness().step(200);
    int taps = 1;
    for (int k = 0; k < 400 && !page->round().hasEnded(); ++k) {
        harness().tap(page->cellPos(board_cell::tagOf(4, k % 3)));
        ++taps;
        harness().step(k % 2 == 0 ? 2 : 28);
    }
    for (int k = 0; k < 60 * 60 && !page->round().hasEnded(); ++k) {
        harness().step();
    }
    ASSERT_TRUE(page->round().hasEnded());
    harness().step();
    ASSERT_EQ(recorder.written(), 1) << recorder.error();

    std::ifstream in(file_);
    std::ostringstream text;
    text << in.rdbuf();
    RoundRecord record;
    std::string error;
    ASSERT_TRUE(RoundRecord::read(text.str(), record, &error)) << error;
    EXPECT_EQ(record.setup.level, 7);
    EXPECT_TRUE(record.setup.propTaken[0]);
    EXPECT_FALSE(record.setup.propTaken[1]);
    EXPECT_EQ(record.seed, 4242u);
    ASSERT_EQ(record.touches.size(), static_cast<size_t>(2 * taps)) << "a down and an up each";
    EXPECT_EQ(record.touches[0].frame, 31);
    EXPECT_EQ(record.touches[0].phase, RoundRecord::Phase::Down);
    EXPECT_EQ(record.touches[1].phase, RoundRecord::Phase::Up);
    // A tap is a press, a frame, and the lift before the next frame.
    EXPECT_EQ(record.touches[1].frame, 32);
    EXPECT_EQ(record.touches[2].frame, 232);
    EXPECT_EQ(record.touches[3].frame, 233);
    EXPECT_EQ(record.touches[4].frame, 235);
    ASSERT_TRUE(record.end);
    EXPECT_FALSE(record.end->advances.empty());
    EXPECT_EQ(record.end->score, page->board().score);
    EXPECT_EQ(record.end->scoreEvents, page->board().scoreEvents);
    EXPECT_EQ(record.end->won, page->round().result().win);

    // Another round's worth of draws and counters later, the recorded one plays again.
    RoundWatcher::set(nullptr);
    qv_randSeed(99);
    for (int i = 0; i < 1000; ++i) {
        qv_rand();
    }
    RoundReplay replay(record);
    data->propTaken[0] = 0;  // the record, not what the state held, decides
    replay.prepare(*data);
    PageGame* again = showRound();
    ASSERT_NE(again, nullptr);
    engine::GLView* view = engine::Director::getInstance().getOpenGLView();
    for (int k = 0; k < record.end->frame + 600 && !replay.trace().ended(); ++k) {
        ASSERT_TRUE(replay.sendTouches(view)) << replay.error();
        harness().step();
    }
    ASSERT_TRUE(replay.trace().ended());
    EXPECT_TRUE(replay.touchesDone());
    EXPECT_EQ(RoundRecord::firstDifference(*record.end, replay.trace().end()), "");

    // And a replay with another seed goes another way from its first advance on.
    RoundRecord reseeded = record;
    reseeded.seed = 4243;
    RoundReplay other(reseeded);
    other.prepare(*data);
    showRound();
    for (int k = 0; k < record.end->frame + 600 && !other.trace().ended(); ++k) {
        ASSERT_TRUE(other.sendTouches(view)) << other.error();
        harness().step();
    }
    const std::string difference = RoundRecord::firstDifference(*record.end, other.trace().end());
    EXPECT_EQ(difference.rfind("first difference at frame ", 0), 0u) << difference;
}

}  // namespace

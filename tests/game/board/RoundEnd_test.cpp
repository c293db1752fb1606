// The end of a round: the stars, the two ways to lose, whole rounds played frame by frame to
// each of their ends without a screen, and the result handed to the player state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RoundRecorder.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/EngineHarness.h"
#include "game/board/RoundRules.h"
#include "game/state/PageData.h"
#include "game/state/RoundHandOver.h"
#include "qvos/core/qv_rand.h"

using board_test::fillLane;
using board_test::kFrame;
using board_test::RoundRecorder;
using board_test::runFrames;
using board_test::runUntil;
using board_test::setupFor;

// Three stars need at least 40% of the level's time left and two at least 20%, both limits
// included: 36 and 18 of 90 s at level 50, 48 and 24 of 120 s at level 51. A continued round gets
// one star however much is left, so 49 s at level 51 still gives 1.
TEST(RoundEnd, StarsFromTheTimeUsed) {
    struct Case {
        int level;
        float continueTime;
        float timeLeft;
        int stars;
    };
    const Case cases[] = {
        {50, 0.f, 36.f, 3},  {50, 0.f, 35.9f, 2}, {50, 0.f, 18.f, 2},  {50, 0.f, 17.9f, 1},
        {50, 0.f, 0.5f, 1},  {51, 0.f, 48.f, 3},  {51, 0.f, 47.9f, 2}, {51, 0.f, 24.f, 2},
        {51, 0.f, 23.9f, 1}, {51, 50.f, 49.f, 1}, {3, 50.f, 50.f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundResult::starsFor(c.level, c.continueTime, c.timeLeft), c.stars)
            << "level " << c.level << ", continue " << c.continueTime << ", " << c.timeLeft
            << " s left";
    }
}

TEST(RoundEnd, BoardFullEndsTheRoundWithReasonZero) {
    struct Case {
        bool goalReached;
        const char* end;
    };
    const Case cases[] = {{false, "end loss 0 0 0"}, {true, "end win 220 3 0"}};
    for (const Case& c : cases) {
        RoundRecorder recorder;
        RoundRules round(setupFor(6), &recorder);
        // Level 6 asks for 220. The score is written just below that and addScore takes it there,
        // as the end line reports 220. No frame has run yet, so the whole time is left and the win
        // has three stars.
        if (c.goalReached) {
            round.board().score = 209;
            round.addScore(0);
        }
        // Nine candies fill rows 0 to 8 of lane 2, so the next advance finds no room.
        fillLane(round.board(), 2, {14, 15, 16, 14, 15, 16, 14, 15, 16});
        round.board().createAnotherCandy();
        EXPECT_EQ(recorder.only("end"), (std::vector<std::string>{c.end}));
        EXPECT_EQ(recorder.only("banner").back(),
                  c.goalReached ? "banner p8-16.png" : "banner p8-17.png");
        EXPECT_EQ(runUntil(
                      round, [&] { return round.hasLeft(); }, 1000),
                  138);
        round.createWinScene(!c.goalReached);
        EXPECT_EQ(recorder.only("end").size(), 1u) << "a round ends once";
    }
}

namespace {

// Plays a round as a player who only ever fires board clears from lane 1, whenever `wanted`
// says so and the touch rules would take a tap. Returns the frames until the result screen.
template <class Wanted>
int playBoardClears(RoundRules& round, Wanted wanted, int limit) {
    CandyBoard& board = round.board();
    int frames = 0;
    while (!round.hasLeft() && frames < limit) {
        round.update(kFrame);
        ++frames;
        if (board.halted || board.advanceTicks < 4 || !wanted(board)) {
            continue;
        }
        const Candy* front = board.frontCandy(1);
        // The prop goes one row in front of lane 1's front candy, and a row is three tags: a front
        // at tag 11 gives 14. An empty lane takes it in row 0.
        const int tag = front ? front->tag + 3 : board_cell::tagOf(0, 1);
        // Past the last row the tag is no cell and the move is skipped, as it is when putCandy
        // returns 0. Kind 29 is 24 + 5, the board clear.
        if (board_cell::isCell(tag) && board.putCandy(tag, 29) != 0) {
            round.fireMovedProp(1);
            board.candyActionAll();
        }
    }
    return frames;
}

bool anyInRowSix(const CandyBoard& board) {
    for (const Candy& c : board.candies()) {
        // The first fill reaches row 3, so without a clear the third advance brings a candy here,
        // with two rows left before the lane is full.
        if (board_cell::rowOf(c.tag) >= 6) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(RoundEnd, WholeRoundsRunToEachOfTheirEnds) {
    struct Case {
        const char* name;
        int level;
        bool clearOften;  // after every advance, else only when a candy reaches row 6
        bool play;
        bool win;
        std::optional<int> endReason;
        int stars;
    };
    const Case cases[] = {
        {"no moves: the board fills up", 6, false, false, false, 0, 0},
        {"a clear now and then: time runs out", 60, false, true, false, 1, 0},
        {"a clear after every advance: the goal and its bonus", 6, true, true, true, {}, 3},
    };
    for (const Case& c : cases) {
        qv_randSeed(21);
        RoundRules::resetSharedShieldFrames();
        RoundRecorder recorder;
        RoundRules round(setupFor(c.level), &recorder);
        round.board().createCandy();
        round.beginUpdate();
        const int frames = playBoardClears(
            round,
            [&](const CandyBoard& board) {
                if (!c.play) {
                    return false;
                }
                return c.clearOften ? board.candies().size() >= 3 : anyInRowSix(board);
            },
            20000);
        ASSERT_TRUE(round.hasLeft()) << c.name;
        EXPECT_EQ(recorder.only("end").size(), 1u) << c.name;
        EXPECT_EQ(recorder.only("result").size(), 1u) << c.name;
        const RoundResult& r = round.result();
        EXPECT_EQ(r.win, c.win) << c.name;
        EXPECT_EQ(r.endReason, c.endReason) << c.name;
        EXPECT_EQ(r.stars, c.stars) << c.name;
        EXPECT_EQ(r.score, round.board().score) << c.name;
        EXPECT_EQ(r.score >= round.board().goalScore, c.win) << c.name;
        EXPECT_EQ(recorder.count("goal"), c.win ? 1 : 0) << c.name;
        // The first fill's front stands in row 3; five advances carry it to row 8 and the sixth
        // has no room. That makes 185 + 1620 + 138 = 1943 frames.
        if (!c.play) {
            // Countdown 186 frames, then the sixth advance 270 frames apart finds row 8; the
            // result follows 2.3 s later.
            EXPECT_EQ(frames, 185 + 6 * 270 + 138) << c.name;
        }
        // Level 60 lasts 120 s, so about 7524 frames. The float step of 1/60 s has no exact binary
        // value, so the clock may run out a frame or so off.
        if (c.endReason == 1) {
            EXPECT_NEAR(frames, 186 + 120 * 60 + 138, 2) << c.name;
        }
    }
}

TEST(RoundEnd, SameSeedSameRound) {
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& events : runs) {
        // The generator and the shared shield frames both outlive a round, so each run must
        // restart both for the two records to match.
        qv_randSeed(99);
        RoundRules::resetSharedShieldFrames();
        RoundRecorder recorder;
        RoundRules round(setupFor(6), &recorder);
        round.board().createCandy();
        round.beginUpdate();
        playBoardClears(
            round, [](const CandyBoard& board) { return board.candies().size() >= 3; }, 20000);
        events = recorder.events;
    }
    // Two empty or very short runs would also be equal, so the length is checked first.
    EXPECT_GT(runs[0].size(), 100u);
    EXPECT_EQ(runs[0], runs[1]);
}

namespace {

class RoundResultToPlayerState : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "roundresult-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::UserDefault::setStoreFilePath((dir_ / "store.sqlite").string());
        // Dropped after the path is set, so the state a test asks for next is built new and not
        // left over from an earlier test.
        PageData::destroyInstance();
    }
    void TearDown() override {
        // The singletons go before the path is reset and the directory removed, while the harness,
        // being a member, lives until after TearDown.
        PageData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::testing::EngineHarness harness_;
    std::filesystem::path dir_;
};

}  // namespace

// A win writes its stars and leaves finalLossShown alone; a loss keeps the earlier stars and
// clears the flag. The end reason is replaced only when the result has one, so the first case
// keeps 5.
TEST_F(RoundResultToPlayerState, WinAndLossWriteTheirFields) {
    struct Case {
        RoundResult result;
        bool lastWin;
        int lastStars;
        bool finalLossShown;
        unsigned char endReason;
    };
    // Start: stars 2 and end reason 5 from an earlier round, the final loss panel shown.
    const Case cases[] = {
        {{true, 3, 400, std::nullopt}, true, 3, true, 5},
        {{true, 1, 230, 0}, true, 1, true, 0},
        {{false, 0, 120, 1}, false, 2, false, 1},
        {{false, 0, 90, 0}, false, 2, false, 0},
    };
    for (const Case& c : cases) {
        PageData* state = PageData::getInstance();
        state->lastStars = 2;
        state->endReason = 5;
        state->finalLossShown = true;
        state->lastWin = !c.result.win;
        writeRoundResult(c.result, *state);
        EXPECT_EQ(state->lastScore, c.result.score);
        EXPECT_EQ(state->lastWin, c.lastWin);
        EXPECT_EQ(state->lastStars, c.lastStars);
        EXPECT_EQ(state->finalLossShown, c.finalLossShown);
        EXPECT_EQ(state->endReason, c.endReason);
    }

    // A continued round starts from what the lost one left and reads its 50 s.
    PageData* state = PageData::getInstance();
    // The state still holds the last case of the table, so the 90 expected below is its score and
    // that case must stay last. Level 70 without a continue would have 120 s.
    state->curLevel = 70;
    state->continueTime = 50.f;
    state->advanceTipPending = 1;
    RoundRules round(roundSetupFrom(*state), nullptr);
    EXPECT_EQ(round.board().score, 90);
    EXPECT_EQ(round.fullTime, 50);
    EXPECT_TRUE(roundSetupFrom(*state).advanceTipPending);
}

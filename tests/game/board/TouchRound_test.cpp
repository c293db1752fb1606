// Whole rounds played only by taps and button presses, frame by frame, the way a player plays
// them: the guided opening of level 1 and the rounds after it to a win, a player who never
// taps, and one who keeps the board from advancing by selecting and deselecting until the
// clock runs out.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "TouchRecorder.h"
#include "qvos/core/qv_rand.h"

using board_test::expectSettled;
using board_test::kFrame;
using board_test::setupFor;
using board_test::TouchRound;

namespace {

struct Move {
    int from;
    int to;
};

// The lanes as a player sees them: kinds from the far end to the front.
using Road = std::array<std::vector<int>, 3>;

// Moves the front of `from` onto `to` as the rules do: a colour completing three equal in a
// row goes with them, a prop clears at least its lane. Returns the lines made, -1 when the
// move is not possible.
int applyMove(Road& road, int from, int to) {
    std::vector<int>& a = road[from];
    std::vector<int>& b = road[to];
    if (a.empty() || b.size() == static_cast<size_t>(board_cell::kRows)) {
        return -1;
    }
    const int kind = a.back();
    a.pop_back();
    if (candy_kind::isProp(kind)) {
        b.clear();
        return 1;
    }
    b.push_back(kind);
    const size_t n = b.size();
    if (n >= 3 && b[n - 2] == kind && b[n - 3] == kind) {
        b.resize(n - 3);
        return 1;
    }
    return 0;
}

// Lines are worth most; tall lanes cost more the nearer they come.
int value(const Road& road, int lines) {
    int v = lines * 1000;
    for (const std::vector<int>& lane : road) {
        const int h = static_cast<int>(lane.size());
        v -= h * h;
    }
    return v;
}

struct Plan {
    int value = 0;
    std::vector<Move> moves;
};

// The best plan of at most `depth` moves.
Plan best(const Road& road, int lines, int depth) {
    Plan plan{value(road, lines), {}};
    if (depth == 0) {
        return plan;
    }
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            Road next = road;
            const int made = from == to ? -1 : applyMove(next, from, to);
            if (made < 0) {
                continue;
            }
            Plan rest = best(next, lines + made, depth - 1);
            if (rest.value > plan.value) {
                rest.moves.insert(rest.moves.begin(), Move{from, to});
                plan = rest;
            }
        }
    }
    return plan;
}

// The moves of the best plan of up to three that leaves the road better than standing still.
// A player who carries each plan out to its end never goes round in circles: every plan
// either makes a line or lowers the lanes.
std::vector<Move> plan(const CandyBoard& board) {
    Road road;
    for (int lane = 0; lane < 3; ++lane) {
        road[lane] = board_test::laneKinds(board, lane);
    }
    return best(road, 0, 3).moves;
}

enum class Player { Sensible, Idle, Staller };

// Plays the round with taps at the lanes' targets until the result screen is asked for.
// Returns the frames run.
int play(TouchRound& r, Player player, int limit) {
    CandyBoard& board = r.board();
    std::vector<Move> planned;
    int frames = 0;
    while (!r.round.hasLeft() && frames < limit) {
        r.round.update(kFrame);
        ++frames;
        if (player == Player::Idle) {
            continue;
        }
        if (!board.tutorial && r.touch.advanceTipPending()) {
            r.touch.menuClick(TouchRules::kAdvanceButton);
            continue;
        }
        if (player == Player::Staller) {
            // Select and put back the same candy whenever a tap is taken.
            for (int lane = 0; lane < 3; ++lane) {
                if (board.frontCandy(lane) && r.tap(lane)) {
                    r.tap(lane);
                    break;
                }
            }
            continue;
        }
        if (planned.empty()) {
            planned = plan(board);
        }
        if (planned.empty() || !r.tap(planned.front().from)) {
            continue;  // nothing worth doing, or taps are not taken yet
        }
        const Move m = planned.front();
        planned.erase(planned.begin());
        if (!r.touch.selectedCandy()) {
            planned.clear();  // this lane cannot be taken (the guided opening)
            continue;
        }
        r.tap(m.to);
        if (r.touch.selectedCandy()) {
            r.tap(m.from);  // not a move the guided opening accepts
            planned.clear();
        }
        expectSettled(board);
    }
    return frames;
}

}  // namespace

TEST(TouchRound, WholeRoundsPlayedByTaps) {
    struct Case {
        const char* name;
        int level;
        bool tipPending;
        Player player;
        bool win;
        std::optional<int> endReason;
    };
    const Case cases[] = {
        {"first round ever, guided opening then play", 1, true, Player::Sensible, true, {}},
        {"level 1 again", 1, false, Player::Sensible, true, {}},
        {"level 6", 6, false, Player::Sensible, true, {}},
        {"never a tap: the board fills up", 6, false, Player::Idle, false, 0},
        {"select and deselect for ever: the clock runs out", 6, false, Player::Staller, false, 1},
    };
    for (const Case& c : cases) {
        qv_randSeed(2024);
        RoundRules::resetSharedShieldFrames();
        RoundSetup setup = setupFor(c.level);
        setup.advanceTipPending = c.tipPending;
        TouchRound r(setup);
        r.board().createCandy();
        r.round.beginUpdate();
        const int frames = play(r, c.player, 20000);

        ASSERT_TRUE(r.round.hasLeft()) << c.name;
        const RoundResult& result = r.round.result();
        EXPECT_EQ(result.win, c.win) << c.name;
        EXPECT_EQ(result.endReason, c.endReason) << c.name;
        EXPECT_EQ(result.score, r.board().score) << c.name;
        EXPECT_EQ(r.recorder.only("end").size(), 1u) << c.name;
        EXPECT_EQ(r.recorder.count("goal"), c.win ? 1 : 0) << c.name;
        if (c.level == 1 && c.player == Player::Sensible) {
            EXPECT_FALSE(r.board().tutorial) << c.name;
            EXPECT_EQ(r.recorder.count("tip 2"), 1) << c.name;
            EXPECT_EQ(r.recorder.count("arrow"), c.tipPending ? 1 : 0) << c.name;
            EXPECT_EQ(r.recorder.count("tipcleared"), c.tipPending ? 1 : 0) << c.name;
        }
        if (c.player == Player::Idle) {
            // 186 frames of countdown, then the sixth advance finds row 8; the result screen
            // follows 2.3 s (138 frames) later.
            EXPECT_EQ(frames, 185 + 6 * 270 + 138) << c.name;
        }
        if (c.player == Player::Staller) {
            EXPECT_EQ(r.recorder.count("new"), 12) << c.name << ": the board never advanced";
            EXPECT_NEAR(frames, 186 + 90 * 60 + 138, 2) << c.name;
        }
        if (c.win) {
            EXPECT_GE(result.stars, 1) << c.name;
        }
    }
}

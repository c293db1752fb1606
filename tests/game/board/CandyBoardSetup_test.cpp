// A round's parameters by level, the colours in play, the candy and prop draws of a fill and
// an advance (checked draw by draw against a separately seeded generator), and the first fill,
// including the fixed level-1 opening.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BoardRecorder.h"
#include "game/board/CandyBoard.h"
#include "game/board/CandyKind.h"
#include "qvos/core/qv_rand.h"

using board_test::BoardRecorder;
using board_test::laneKinds;
using board_test::setupFor;

namespace {

// No lane holds three equal colours one behind the other.
void expectNoColourTriple(const CandyBoard& board) {
    for (int lane = 0; lane < 3; ++lane) {
        const std::vector<int> kinds = laneKinds(board, lane);
        for (size_t r = 2; r < kinds.size(); ++r) {
            const bool triple = kinds[r] == kinds[r - 1] && kinds[r] == kinds[r - 2];
            EXPECT_FALSE(triple && candy_kind::isColour(kinds[r]))
                << "lane " << lane << " rows " << r - 2 << ".." << r;
        }
    }
}

// The next colour the board should draw with n colours in play, avoiding `avoid` unless 0.
int referenceColour(QvRand& rng, int n, int avoid) {
    int c;
    do {
        c = 14 + static_cast<int>(rng.rand() % static_cast<uint32_t>(n));
    } while (avoid != 0 && c == avoid);
    return c;
}

}  // namespace

TEST(CandyBoardSetup, LevelParametersAndRoundTime) {
    struct Case {
        int level;
        int colours, goal, shield;
        float time;
    };
    const Case cases[] = {
        {1, 3, 150, 1, 90},    {5, 3, 150, 1, 90},    {6, 4, 220, 1, 90},    {20, 4, 220, 1, 90},
        {21, 5, 300, 1, 90},   {50, 5, 300, 1, 90},   {51, 6, 400, 2, 120},  {90, 6, 400, 2, 120},
        {91, 7, 520, 2, 120},  {130, 7, 520, 2, 120}, {131, 8, 600, 2, 120}, {170, 8, 600, 2, 120},
        {171, 8, 700, 2, 120}, {200, 8, 700, 2, 120},
    };
    for (const Case& c : cases) {
        CandyBoard board(setupFor(c.level), nullptr);
        EXPECT_EQ(board.colourCount, c.colours) << "level " << c.level;
        EXPECT_EQ(board.goalScore, c.goal) << "level " << c.level;
        EXPECT_EQ(board.shieldCharges, c.shield) << "level " << c.level;
        EXPECT_EQ(board.roundTime(), c.time) << "level " << c.level;
        EXPECT_EQ(board.tutorial, c.level == 1) << "level " << c.level;
    }
}

TEST(CandyBoardSetup, BuiltStateFromThePlayerState) {
    RoundSetup setup = setupFor(120);
    setup.continueTime = 50.f;
    setup.carriedScore = 275;
    CandyBoard board(setup, nullptr);
    EXPECT_EQ(board.roundTime(), 50.f);
    EXPECT_EQ(board.score, 275);
    EXPECT_EQ(board.scoreEvents, 0);
    EXPECT_FALSE(board.halted);
    EXPECT_FALSE(board.shieldVisible);
    EXPECT_FALSE(board.propPending);
    EXPECT_FALSE(board.isPacingScheduled());
    EXPECT_TRUE(board.candies().empty());

    const int groups[][2] = {{1, 1}, {20, 1}, {21, 2}, {45, 3}, {181, 10}, {200, 10}};
    for (const auto& g : groups) {
        EXPECT_EQ(CandyBoard(setupFor(g[0]), nullptr).levelGroup(), g[1]) << "level " << g[0];
    }
}

TEST(CandyBoardSetup, ColoursInPlayGrowWithTheScore) {
    struct Case {
        int level, score, colours;
    };
    const Case cases[] = {
        {200, 0, 3},   {200, 131, 3},  {200, 132, 4}, {200, 264, 5}, {200, 659, 7},
        {200, 660, 8}, {200, 5000, 8}, {10, 5000, 4}, {60, 400, 6},  {3, 5000, 3},
    };
    for (const Case& c : cases) {
        CandyBoard board(setupFor(c.level), nullptr);
        board.score = c.score;
        EXPECT_EQ(board.tempColorWithScore(), c.colours)
            << "level " << c.level << " score " << c.score;
    }
}

TEST(CandyBoardSetup, DrawnColoursAreExactlyThoseInPlay) {
    struct Case {
        int score;
        int highestKind;
    };
    const Case cases[] = {{0, 16}, {264, 18}, {660, 21}};
    for (const Case& c : cases) {
        qv_randSeed(77);
        CandyBoard board(setupFor(200), nullptr);
        board.score = c.score;
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            seen.insert(board.returnColorNum(0));
        }
        std::set<int> expected;
        for (int k = 14; k <= c.highestKind; ++k) {
            expected.insert(k);
        }
        EXPECT_EQ(seen, expected) << "score " << c.score;
    }
}

TEST(CandyBoardSetup, AvoidedColourIsDrawnAgain) {
    qv_randSeed(5);
    QvRand reference;
    reference.seed(5);
    CandyBoard board(setupFor(3), nullptr);
    for (int i = 0; i < 200; ++i) {
        const int avoid = 14 + i % 3;
        const int c = board.returnColorNum(avoid);
        ASSERT_NE(c, avoid);
        ASSERT_EQ(c, referenceColour(reference, 3, avoid)) << "draw " << i;
    }
}

TEST(CandyBoardSetup, SameColourInEitherDirection) {
    CandyBoard board(setupFor(30), nullptr);
    // Lane 0: 14, 14, 15, 15 from the far end; lane 1: 16 alone.
    board_test::fillLane(board, 0, {14, 14, 15, 15});
    board_test::fillLane(board, 1, {16});
    struct Case {
        int tag, kind, direction;
        bool same;
    };
    const Case cases[] = {
        {7, 14, 2, true},    // looks at 4 and 1
        {7, 15, 2, false},   //
        {10, 14, 2, false},  // 7 and 4 differ
        {13, 15, 2, true},   // 10 and 7: a line may end in an empty cell
        {6, 14, 2, false},   // tag <= 6: no two cells behind it
        {4, 14, 2, false},   //
        {1, 14, 1, false},   // 4 and 7 differ
        {1, 15, 1, false},   //
        {4, 15, 1, true},    // 7 and 10
        {2, 16, 1, false},   // 5 and 8 are empty
        {10, 15, 1, false},  // 13 is empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.checkSameColor(c.tag, c.kind, c.direction), c.same)
            << "tag " << c.tag << " kind " << c.kind << " direction " << c.direction;
    }
}

// An advance without props draws exactly one colour per lane, lane 2 first, and a second one
// only when the first would make three in a row with the two candies in front of it.
TEST(CandyBoardSetup, AdvanceDrawsColoursLaneTwoFirst) {
    // A seed whose first draw gives colour 14 in lane 2, where two 14s will stand in front.
    unsigned seed = 1;
    for (;; ++seed) {
        QvRand probe;
        probe.seed(seed);
        if (probe.rand() % 3 == 0) {
            break;
        }
    }
    qv_randSeed(seed);
    QvRand reference;
    reference.seed(seed);

    CandyBoard board(setupFor(40), nullptr);
    board_test::fillLane(board, 2, {14, 14});  // after the advance at rows 1 and 2
    board.createAnotherCandy();

    const int firstDraw = referenceColour(reference, 3, 0);
    ASSERT_EQ(firstDraw, 14);
    const int lane2 = referenceColour(reference, 3, 14);
    const int lane1 = referenceColour(reference, 3, 0);
    const int lane0 = referenceColour(reference, 3, 0);
    EXPECT_EQ(laneKinds(board, 2), (std::vector<int>{lane2, 14, 14}));
    EXPECT_EQ(laneKinds(board, 1), (std::vector<int>{lane1}));
    EXPECT_EQ(laneKinds(board, 0), (std::vector<int>{lane0}));
    // No prop chance was drawn: the generator is exactly where the reference is.
    EXPECT_EQ(qv_randGetStatus(), reference.getStatus());
    board_test::expectSettled(board);
}

// With props in the round each fill or advance draws the 1-in-5 chance first, then the new
// candy that becomes the prop, then the colours, with the prop's kind drawn after the colour of
// its candy among the props taken.
TEST(CandyBoardSetup, AdvanceWithPropsTakenDrawsTheChanceAndThePropInOrder) {
    RoundSetup setup = setupFor(60);
    setup.propTaken[3] = true;  // only the bomb
    setup.propTaken[5] = true;  // and the board clear
    int withProp = 0;
    int withoutProp = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        qv_randSeed(seed);
        QvRand reference;
        reference.seed(seed);
        CandyBoard board(setup, nullptr);
        board.createAnotherCandy();

        int expected[3] = {};
        int propLane = 30;
        if (reference.rand() % 5 == 3) {
            propLane = static_cast<int>(reference.rand() % 3);
        }
        for (int lane = 2; lane >= 0; --lane) {
            expected[lane] = referenceColour(reference, 3, 0);
            if (lane == propLane) {
                int i;
                do {
                    i = static_cast<int>(reference.rand() % 7);
                } while (i != 3 && i != 5);
                expected[lane] = 24 + i;
            }
        }
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_EQ(laneKinds(board, lane), std::vector<int>{expected[lane]})
                << "seed " << seed << " lane " << lane;
        }
        EXPECT_EQ(qv_randGetStatus(), reference.getStatus()) << "seed " << seed;
        EXPECT_FALSE(board.propPending);
        (propLane == 30 ? withoutProp : withProp) += 1;
    }
    // The seeds cover both outcomes of the chance.
    EXPECT_GT(withProp, 0);
    EXPECT_GT(withoutProp, 0);
}

TEST(CandyBoardSetup, PropPlacementWithoutPropsNeverDraws) {
    qv_randSeed(9);
    CandyBoard board(setupFor(100), nullptr);
    const std::vector<unsigned char> before = qv_randGetStatus();
    EXPECT_EQ(board.testCreateProp(12), candy_kind::kNoProp);
    EXPECT_EQ(board.returnPropAndCandyNum(2), 0);
    EXPECT_EQ(board.returnPropAndCandyNum(1), -1);  // nothing to draw from
    EXPECT_EQ(qv_randGetStatus(), before);
}

TEST(CandyBoardSetup, RandomOccupiedTagAndLane) {
    qv_randSeed(21);
    CandyBoard board(setupFor(30), nullptr);
    EXPECT_EQ(board.returnPropAndCandyNum(3), 0);   // empty board
    EXPECT_EQ(board.returnPropAndCandyNum(4), -1);  // no front anywhere
    board_test::fillLane(board, 2, {15, 16});
    std::set<int> tags;
    std::set<int> lanes;
    for (int i = 0; i < 200; ++i) {
        tags.insert(board.returnPropAndCandyNum(3));
        lanes.insert(board.returnPropAndCandyNum(4));
    }
    EXPECT_EQ(tags, (std::set<int>{3, 6}));
    EXPECT_EQ(lanes, std::set<int>{2});
}

TEST(CandyBoardSetup, FirstFillOnSeveralLevels) {
    for (int level : {2, 30, 75, 200}) {
        for (unsigned seed = 1; seed <= 30; ++seed) {
            qv_randSeed(seed);
            BoardRecorder recorder;
            CandyBoard board(setupFor(level), &recorder);
            board.createCandy();
            ASSERT_EQ(board.candies().size(), 12u);
            for (int t = 1; t <= 12; ++t) {
                const Candy* c = board.candyAt(t);
                ASSERT_NE(c, nullptr) << "tag " << t;
                // The round starts from score 0, so three colours whatever the level.
                EXPECT_GE(c->kind, 14);
                EXPECT_LE(c->kind, 16);
                EXPECT_FALSE(c->greyed);
            }
            for (int lane = 0; lane < 3; ++lane) {
                ASSERT_NE(board.frontCandy(lane), nullptr);
                EXPECT_EQ(board.frontCandy(lane)->tag, 10 + lane);
            }
            expectNoColourTriple(board);
            board_test::expectSettled(board);
            // Created from tag 12 down, each put straight at its row's scale (no pop-in).
            ASSERT_EQ(recorder.events.size(), 12u);
            EXPECT_EQ(recorder.events.front(),
                      "new " + std::to_string(board.candyAt(12)->kind) + "@12");
            EXPECT_EQ(recorder.events.back(),
                      "new " + std::to_string(board.candyAt(1)->kind) + "@1");
        }
    }
}

TEST(CandyBoardSetup, FirstFillPlacesAtMostOneOfTheTakenProps) {
    RoundSetup setup = setupFor(80);
    setup.propTaken[0] = true;
    setup.propTaken[6] = true;
    int fillsWithProp = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        qv_randSeed(seed);
        CandyBoard board(setup, nullptr);
        board.createCandy();
        int props = 0;
        for (const Candy& c : board.candies()) {
            if (candy_kind::isProp(c.kind)) {
                ++props;
                EXPECT_TRUE(c.kind == 24 || c.kind == 30) << "seed " << seed;
            }
        }
        EXPECT_LE(props, 1) << "seed " << seed;
        fillsWithProp += props;
        board_test::expectSettled(board);
    }
    EXPECT_GT(fillsWithProp, 0);
    EXPECT_LT(fillsWithProp, 60);
}

TEST(CandyBoardSetup, LevelOneOpensWithTheFixedFrontRows) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        qv_randSeed(seed);
        CandyBoard board(setupFor(1), nullptr);
        ASSERT_TRUE(board.tutorial);
        board.createCandy();
        const int front[3] = {16, 14, 14};   // row 3, tags 10..12
        const int second[3] = {16, 16, 14};  // row 2, tags 7..9
        for (int lane = 0; lane < 3; ++lane) {
            EXPECT_EQ(board.candyAt(10 + lane)->kind, front[lane]) << "seed " << seed;
            EXPECT_EQ(board.candyAt(7 + lane)->kind, second[lane]) << "seed " << seed;
        }
        for (int t = 1; t <= 12; ++t) {
            const bool lit = t == 9 || t == 11 || t == 12;
            EXPECT_EQ(board.candyAt(t)->greyed, !lit) << "seed " << seed << " tag " << t;
        }
        expectNoColourTriple(board);
    }
}

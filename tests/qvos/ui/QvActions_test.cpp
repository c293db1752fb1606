// Sequences and spawns of the framework: how lists are folded and padded, clones, reverses,
// and that padding a single action does not change when it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvExtraAction.h"
#include "qvos/ui/QvSequence.h"
#include "qvos/ui/QvSpawn.h"

namespace {

using engine::FiniteTimeAction;

// Leaves are delays named by their whole-second duration ("1", "2", …), the padding is "x",
// a pair is "(first,second)" and is checked to be of the framework's class P.
template <typename P>
std::string shape(const FiniteTimeAction* action) {
    // Without this test a null would fail each cast below and read as "?", hiding the difference
    // between no action and one of an unexpected class.
    if (!action) {
        return "null";
    }
    if (dynamic_cast<const QvExtraAction*>(action)) {
        return "x";
    }
    // Recursion spells out the nesting: a pair holding the pair (1,2) and the delay 3 reads
    // "((1,2),3)". A pair of another class than P ends up as "?", which makes the text a check of
    // the class as well.
    if (const auto* pair = dynamic_cast<const P*>(action)) {
        return "(" + shape<P>(pair->getFirstAction()) + "," + shape<P>(pair->getSecondAction()) +
               ")";
    }
    if (dynamic_cast<const engine::DelayTime*>(action)) {
        return std::to_string(static_cast<int>(action->getDuration()));
    }
    return "?";
}

// Durations count from 1, so delays(3) lasts 1, 2 and 3 seconds and each leaf has its own name in
// the shape text.
std::vector<FiniteTimeAction*> delays(int count) {
    std::vector<FiniteTimeAction*> actions;
    for (int i = 1; i <= count; ++i) {
        actions.push_back(engine::DelayTime::create(static_cast<float>(i)));
    }
    return actions;
}

// GoogleTest builds a new fixture for each test, so the harness exists before the body creates its
// first action and no test inherits another's scene.
class QvActionsTest : public ::testing::Test {
protected:
    engine::testing::EngineHarness harness_;
};

struct FoldCase {
    std::vector<int> list;  // delay durations; 0 stands for a null entry
    const char* expected;
};
// The list is read up to its first null. {1, 0, 2} therefore counts as a single action and gets
// the padding, while {1, 2, 0, 3} drops the 3. With nothing before the null the result is null,
// not an empty pair.
const FoldCase kFolds[] = {
    {{}, "null"},
    {{0}, "null"},
    {{0, 1}, "null"},
    {{1}, "(1,x)"},
    {{1, 0, 2}, "(1,x)"},
    {{1, 2}, "(1,2)"},
    {{1, 2, 3}, "((1,2),3)"},
    {{1, 2, 3, 4}, "(((1,2),3),4)"},
    {{1, 2, 0, 3}, "(1,2)"},
};

std::vector<FiniteTimeAction*> listOf(const std::vector<int>& durations) {
    std::vector<FiniteTimeAction*> actions;
    for (int d : durations) {
        actions.push_back(d == 0 ? nullptr : engine::DelayTime::create(static_cast<float>(d)));
    }
    return actions;
}

// Spells the input for failure messages, with null entries named: {1, 0} prints as "{1 null }".
std::string describe(const std::vector<int>& list) {
    std::string text = "{";
    for (int d : list) {
        text += (d == 0 ? std::string("null") : std::to_string(d)) + " ";
    }
    return text + "}";
}

TEST_F(QvActionsTest, ListsFoldFromTheLeftAndASingleActionIsPadded) {
    // Sequences and spawns share one table because they fold alike. Each gets its own freshly made
    // list, so no delay belongs to both results.
    for (const FoldCase& c : kFolds) {
        EXPECT_EQ(shape<QvSequence>(QvSequence::create(listOf(c.list))), c.expected)
            << "sequence of " << describe(c.list);
        EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(listOf(c.list))), c.expected)
            << "spawn of " << describe(c.list);
    }
}

TEST_F(QvActionsTest, ArgumentListsEndAtTheFirstNull) {
    std::vector<FiniteTimeAction*> a = delays(4);
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(a[0], a[1], a[2], nullptr)), "((1,2),3)");
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(a[0], nullptr)), "(1,x)");
    // a[3] lies beyond the first null and must not appear in the result.
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(a[0], a[1], nullptr, a[3], nullptr)), "(1,2)");
    EXPECT_EQ(QvSequence::create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(a[0], a[1], a[2], a[3], nullptr)), "(((1,2),3),4)");
    EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(a[3], nullptr)), "(4,x)");
    // A null in first place ends the list at once, even though a real action follows it.
    EXPECT_EQ(QvSpawn::create(static_cast<FiniteTimeAction*>(nullptr), a[0]), nullptr);
    // The two-action factories do not pad: a null on either side gives null, unlike the list form,
    // where one action becomes "(1,x)".
    EXPECT_EQ(QvSequence::createWithTwoActions(a[0], nullptr), nullptr);
    EXPECT_EQ(QvSpawn::createWithTwoActions(nullptr, a[0]), nullptr);
}

// A sequence adds its parts, 1 + 2 + 3 = 6, and a spawn lasts as long as its longest part, 3.
// Padding adds nothing because the extra action has length 0.
TEST_F(QvActionsTest, DurationsOfPaddedAndFoldedPairs) {
    EXPECT_FLOAT_EQ(QvSequence::create(delays(1))->getDuration(), 1.f);
    EXPECT_FLOAT_EQ(QvSequence::create(delays(3))->getDuration(), 6.f);
    EXPECT_FLOAT_EQ(QvSpawn::create(delays(1))->getDuration(), 1.f);
    EXPECT_FLOAT_EQ(QvSpawn::create(delays(3))->getDuration(), 3.f);
    EXPECT_FLOAT_EQ(QvExtraAction::create()->getDuration(), 0.f);
}

TEST_F(QvActionsTest, ClonesAreFreshPairsOfTheFrameworkClass) {
    QvSequence* sequence = QvSequence::create(delays(3));
    QvSequence* sequenceClone = sequence->clone();
    EXPECT_NE(sequenceClone, sequence);
    // The children must differ too. A clone that shared them would have the same shape but not be
    // independent of the original.
    EXPECT_NE(sequenceClone->getSecondAction(), sequence->getSecondAction());
    EXPECT_EQ(shape<QvSequence>(sequenceClone), "((1,2),3)");

    QvSpawn* spawn = QvSpawn::create(delays(1));
    QvSpawn* spawnClone = spawn->clone();
    EXPECT_NE(spawnClone->getFirstAction(), spawn->getFirstAction());
    EXPECT_EQ(shape<QvSpawn>(spawnClone), "(1,x)");
}

// Reversing a sequence swaps the pair and reverses each half, so ((1,2),3) becomes (3,(2,1)) and
// the nesting now leans right. The padding of a single action moves to the front. A spawn runs its
// halves together, so its order is kept.
TEST_F(QvActionsTest, ReversesSwapASequenceButKeepASpawnInOrder) {
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(delays(2))->reverse()), "(2,1)");
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(delays(3))->reverse()), "(3,(2,1))");
    EXPECT_EQ(shape<QvSequence>(QvSequence::create(delays(1))->reverse()), "(x,1)");
    EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(delays(2))->reverse()), "(1,2)");
    EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(delays(3))->reverse()), "((1,2),3)");
    EXPECT_EQ(shape<QvSpawn>(QvSpawn::create(delays(1))->reverse()), "(1,x)");
}

// A move of 0.5 s (30 frames) alone, padded in a sequence and padded in a spawn: all three
// arrive and end in frame 30.
TEST_F(QvActionsTest, PaddingEndsInTheFrameTheActionAloneWouldEnd) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* alone = engine::Node::create();
    engine::Node* inSequence = engine::Node::create();
    engine::Node* inSpawn = engine::Node::create();
    for (engine::Node* node : {alone, inSequence, inSpawn}) {
        scene->addChild(node);
    }
    harness_.runScene(scene);
    // 30 units in 30 frames is one unit per frame, so the position shows directly how many frames
    // have been applied.
    const engine::Vec2 by{30.f, 0.f};
    alone->runAction(engine::MoveBy::create(0.5f, by));
    // The null ends the argument list after one action, which brings in the padding under test.
    inSequence->runAction(QvSequence::create(engine::MoveBy::create(0.5f, by), nullptr));
    inSpawn->runAction(QvSpawn::create(engine::MoveBy::create(0.5f, by), nullptr));

    // One frame before the end, all three must still be running at x = 29, which rules out an
    // early finish.
    harness_.step(29);
    for (engine::Node* node : {alone, inSequence, inSpawn}) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_NEAR(node->getPositionX(), 29.f, 1e-3f);
    }
    // Frame 30 must both reach the target and remove the action. If the padding took a frame of
    // its own, the padded nodes would still count one running action here.
    harness_.step(1);
    for (engine::Node* node : {alone, inSequence, inSpawn}) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    }
}

TEST_F(QvActionsTest, TheExtraActionDoesNothingAndEndsAtOnce) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    node->setPosition(5.f, 7.f);
    scene->addChild(node);
    harness_.runScene(scene);
    node->runAction(QvExtraAction::create());
    // Even with no duration the action counts as running until the next frame is stepped.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    harness_.step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), (engine::Vec2{5.f, 7.f}));
    // The casts check the class of the results: a clone or reverse must still be the extra action,
    // or a copied or reversed pair would lose its "x".
    EXPECT_NE(dynamic_cast<QvExtraAction*>(QvExtraAction::create()->clone()), nullptr);
    EXPECT_NE(dynamic_cast<QvExtraAction*>(QvExtraAction::create()->reverse()), nullptr);
}

}  // namespace

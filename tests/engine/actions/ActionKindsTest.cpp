// What each kind of action does to its target at given frames, and clone and reverse. Values
// follow from linear interpolation at the frame's time (t = frame · dt / duration).
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionJump.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionRotate.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionShowHide.h"
#include "engine/actions/ActionSpawn.h"
#include "engine/actions/ActionTint.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace engine {
namespace actiontest {
namespace {

// Runs each kind of action on a node in the fixture's scene and compares the node's state with
// values worked out by hand. Tables of small factory functions supply the actions, so that each
// one is created inside the running test and handed to a node before the next step, or retained if
// it has to wait. Time moves only through step, at 1/60 s per frame unless a test passes another
// step, so frame counts translate directly into progress. The later sections check that a clone
// shares nothing with its source and that a reverse undoes its action, or is null where no inverse
// exists.
class ActionKinds : public ActionTest {};

// [SECTION] Transform actions at quarter steps (dt 0.25 s, duration 1 s unless stated)

struct NodeState {
    Vec2 position;
    float scaleX, scaleY, rotation;
};

// Reads the two scales separately, since some cases stretch x and y by different amounts.
NodeState stateOf(const Node* node) {
    return {node->getPosition(), node->getScaleX(), node->getScaleY(), node->getRotation()};
}

// One row of the table: setUp puts a new node into its start state, make builds the action, and
// afterFrames holds one expected state per 0.25 s step. The action comes from a function because
// the table is filled before any test runs, too early to create the action itself.
struct TransformCase {
    const char* name;
    std::function<void(Node*)> setUp;
    std::function<Action*()> make;
    std::vector<NodeState> afterFrames;  // after frames 1, 2, ...
};

const TransformCase kTransformCases[] = {
    {"MoveTo from (20,40) to (100,0)",
     [](Node* n) { n->setPosition(20.f, 40.f); },
     [] {
         // A quarter of the way is (80,-40) / 4, so each step adds (20,-10).
         return MoveTo::create(1.f, {100.f, 0.f});
     },
     {{{40.f, 30.f}, 1, 1, 0},
      {{60.f, 20.f}, 1, 1, 0},
      {{80.f, 10.f}, 1, 1, 0},
      {{100.f, 0.f}, 1, 1, 0}}},
    {"MoveBy (-40,80) from (10,10)",
     [](Node* n) { n->setPosition(10.f, 10.f); },
     [] {
         // The offset counts from where the node stands when the action starts: each step adds
         // (-10,20) to (10,10).
         return MoveBy::create(1.f, {-40.f, 80.f});
     },
     {{{0.f, 30.f}, 1, 1, 0},
      {{-10.f, 50.f}, 1, 1, 0},
      {{-20.f, 70.f}, 1, 1, 0},
      {{-30.f, 90.f}, 1, 1, 0}}},
    {"ScaleTo 2 from 1",
     [](Node*) {},
     [] { return ScaleTo::create(1.f, 2.f); },
     {{{}, 1.25f, 1.25f, 0}, {{}, 1.5f, 1.5f, 0}, {{}, 1.75f, 1.75f, 0}, {{}, 2.f, 2.f, 0}}},
    {"ScaleTo (1.07,0.93) from (1,1)",
     [](Node*) {},
     [] { return ScaleTo::create(1.f, 1.07f, 0.93f); },
     {{{}, 1.0175f, 0.9825f, 0},
      {{}, 1.035f, 0.965f, 0},
      {{}, 1.0525f, 0.9475f, 0},
      {{}, 1.07f, 0.93f, 0}}},
    {"ScaleBy (2,3) from (1.5,1)",
     [](Node* n) { n->setScale(1.5f, 1.f); },
     [] { return ScaleBy::create(1.f, 2.f, 3.f); },
     {{{}, 1.875f, 1.5f, 0}, {{}, 2.25f, 2.f, 0}, {{}, 2.625f, 2.5f, 0}, {{}, 3.f, 3.f, 0}}},
    {"RotateTo 270 from 0 turns the long way",
     [](Node*) {},
     [] { return RotateTo::create(1.f, 270.f); },
     {{{}, 1, 1, 67.5f}, {{}, 1, 1, 135.f}, {{}, 1, 1, 202.5f}, {{}, 1, 1, 270.f}}},
    {"RotateBy -90 from 30",
     [](Node* n) { n->setRotation(30.f); },
     [] { return RotateBy::create(1.f, -90.f); },
     {{{}, 1, 1, 7.5f}, {{}, 1, 1, -15.f}, {{}, 1, 1, -37.5f}, {{}, 1, 1, -60.f}}},
    {"JumpTo (40,20) height 10, 1 hop from (0,0)",
     [](Node*) {},
     [] {
         // Each y is the straight path plus the hop's lift 10 · 4f(1 - f). At f = 0.25 the path
         // gives 5 and the lift 10 · 4 · 0.25 · 0.75 = 7.5; at f = 0.5 they are 10 and 10.
         return JumpTo::create(1.f, {40.f, 20.f}, 10.f, 1);
     },
     {{{10.f, 5.f + 7.5f}, 1, 1, 0},
      {{20.f, 10.f + 10.f}, 1, 1, 0},
      {{30.f, 15.f + 7.5f}, 1, 1, 0},
      {{40.f, 20.f}, 1, 1, 0}}},
};

TEST_F(ActionKinds, TransformsAtQuarterSeconds) {
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE(c.name);
        // A new node per case, because the rows leave out what they do not set: they count on
        // position (0,0), scale 1 and rotation 0.
        Node* node = addNode();
        c.setUp(node);
        node->runAction(c.make());
        // Checks after every step and not just at the end, so a wrong curve that still arrives at
        // the right place fails.
        for (size_t i = 0; i < c.afterFrames.size(); ++i) {
            step(1, 0.25f);
            const NodeState actual = stateOf(node);
            const NodeState& expected = c.afterFrames[i];
            SCOPED_TRACE("after frame " + std::to_string(i + 1));
            expectNear(actual.position, expected.position, "position");
            EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-4f);
            EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-4f);
            // Wider than for the scales, since angles run into the hundreds and float rounding
            // grows with them.
            EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f);
        }
        node->removeFromParentAndCleanup(true);
    }
}

// Two hops over 1 s: the lift is 50 · 4f(1 − f), f the progress within the current hop.
TEST_F(ActionKinds, JumpHopsAtEighths) {
    Node* node = addNode();
    node->runAction(JumpBy::create(1.f, {100.f, 0.f}, 50.f, 2));
    // Each hop takes four steps. Step 1 is f = 0.25 of the first hop: 50 · 4 · 0.25 · 0.75 = 37.5.
    // Step 4 closes that hop, so the node touches the ground at x = 50 before it rises again.
    const Vec2 expected[] = {{12.5f, 37.5f}, {25.f, 50.f}, {37.5f, 37.5f}, {50.f, 0.f},
                             {62.5f, 37.5f}, {75.f, 50.f}, {87.5f, 37.5f}, {100.f, 0.f}};
    for (const Vec2& e : expected) {
        step(1, 0.125f);
        expectNear(node->getPosition(), e, "hop");
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Both moves write the same position in the same frame. Each must add its own change to what it
// finds; if one wrote start plus offset outright, it would wipe out the other's part.
TEST_F(ActionKinds, MovesStackInASpawn) {
    Node* node = addNode();
    node->runAction(
        Spawn::create(MoveBy::create(1.f, {100.f, 0.f}), MoveBy::create(0.5f, {0.f, 30.f})));
    // At 0.5 s the long move is half done, x = 50, and the short one is complete, y = 30.
    step(2, 0.25f);
    expectNear(node->getPosition(), {50.f, 30.f}, "both moves count");
    // The finished move must hold its 30 while the longer one goes on to 100.
    step(2, 0.25f);
    expectNear(node->getPosition(), {100.f, 30.f}, "end");
}

// [SECTION] Opacity, colour and visibility

TEST_F(ActionKinds, FadesRoundToTheNearestStep) {
    struct Case {
        const char* name;
        unsigned char start;
        std::function<Action*()> make;
        unsigned char afterFrames[4];
    };
    // FadeOut and FadeIn start from the node's current opacity: from 55, a quarter of the
    // remaining 200 is 50, hence 105. The 0.75 s fade ends at step 3, and the fourth value checks
    // that it stays at 0. In the last row 0.25 rounds down to 0, while 0.5 and 0.75 round up to 1.
    const Case cases[] = {
        {"FadeTo 100 from 0", 0, [] { return FadeTo::create(1.f, 100); }, {25, 50, 75, 100}},
        {"FadeOut from 200", 200, [] { return FadeOut::create(1.f); }, {150, 100, 50, 0}},
        {"FadeIn from 55", 55, [] { return FadeIn::create(1.f); }, {105, 155, 205, 255}},
        {"FadeTo 0 from 255 in 0.75 s",
         255,
         [] { return FadeTo::create(0.75f, 0); },
         {170, 85, 0, 0}},
        {"FadeTo 1 from 0 (rounds 0.25, 0.5, 0.75)",
         0,
         [] { return FadeTo::create(1.f, 1); },
         {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setOpacity(c.start);
        node->runAction(c.make());
        for (unsigned char expected : c.afterFrames) {
            step(1, 0.25f);
            // The casts make a failure print numbers; an unsigned char would be printed as a
            // character.
            EXPECT_EQ(static_cast<int>(node->getOpacity()), static_cast<int>(expected));
        }
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionKinds, TintsChannelByChannel) {
    Node* to = addNode();
    to->setColor({200, 100, 0});
    to->runAction(TintTo::create(1.f, 0, 100, 200));
    Node* by = addNode();
    by->setColor({100, 100, 200});
    by->runAction(TintBy::create(1.f, 40, -80, 100));
    // Half way: TintTo brings 200 down to 100 and 0 up to 100, with green unchanged. TintBy adds
    // half its offsets, giving 100 + 20, 100 - 40 and 200 + 50.
    step(2, 0.25f);
    EXPECT_EQ(to->getColor(), (Color3B{100, 100, 100}));
    EXPECT_EQ(by->getColor(), (Color3B{120, 60, 250}));
    // The full offsets give 140 and 20, but blue would be 300, which does not fit in a byte.
    step(2, 0.25f);
    EXPECT_EQ(to->getColor(), (Color3B{0, 100, 200}));
    EXPECT_EQ(by->getColor(), (Color3B{140, 20, 255}));  // blue stops at 255, not 44
}

TEST_F(ActionKinds, ShowAndHideInASequence) {
    Node* node = addNode();
    node->runAction(
        Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(), nullptr));
    // Hide takes no time, so it acts in the very first step. The 0.1 s delay then covers 6 frames:
    // the node is hidden after frames 1 to 5 and shown again in frame 6.
    step(1);
    EXPECT_FALSE(node->isVisible());
    step(4);
    EXPECT_FALSE(node->isVisible());
    step(1);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionKinds, RemoveSelfWithoutCleanupKeepsOtherActions) {
    Node* node = addNode();
    // The test's own reference keeps the node alive once the scene has given it up and
    // stopAllActions has made the manager let go too.
    node->retain();
    node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    // Passing false skips the cleanup, so the node's other actions are not stopped by the removal.
    // RemoveSelf itself is finished, which leaves the move as the one action counted below.
    node->runAction(RemoveSelf::create(false));
    step(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // held, not dropped
    node->stopAllActions();
    node->release();
}

// [SECTION] Clone

TEST_F(ActionKinds, CloneIsAFreshIndependentCopy) {
    Node* first = addNode();
    Node* second = addNode();
    auto* original =
        Sequence::create(MoveBy::create(0.5f, {30.f, 0.f}), MoveBy::create(0.5f, {0.f, 30.f}));
    first->runAction(original);
    step(45);  // 0.75 s: into the second part
    // Taken while the original is running, so the checks below would catch a copy that carried
    // over its target or elapsed time.
    Sequence* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The parts must be copied as well. They hold progress of their own, and two sequences sharing
    // them would disturb each other.
    EXPECT_NE(copy->getFirstAction(), original->getFirstAction());
    EXPECT_NE(copy->getSecondAction(), original->getSecondAction());
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(copy->getElapsed(), 0.0);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.f);

    // Handed over before the next step drains the pool, so this copy needs no retain of its own.
    second->runAction(copy);
    // 45 + 15 frames complete the original's 1 s. The copy has had 0.25 s, half of its first 0.5 s
    // move, hence x = 15.
    step(15);  // original done at 1 s; copy at 0.25 s
    expectNear(first->getPosition(), {30.f, 30.f}, "original");
    expectNear(second->getPosition(), {15.f, 0.f}, "copy");
    step(45);
    expectNear(first->getPosition(), {30.f, 30.f}, "original untouched by the copy");
    expectNear(second->getPosition(), {30.f, 30.f}, "copy done");
}

TEST_F(ActionKinds, ClonesOfEveryKindRunLikeTheOriginal) {
    // Each original and its clone run side by side on equal nodes and must end equal.
    const std::function<FiniteTimeAction*()> makers[] = {
        [] {
            return MoveTo::create(0.2f, {5.f, 6.f});
        },
        [] {
            return MoveBy::create(0.2f, {5.f, 6.f});
        },
        [] { return ScaleTo::create(0.2f, 2.f, 3.f); },
        [] { return ScaleBy::create(0.2f, 2.f, 3.f); },
        [] { return RotateTo::create(0.2f, 45.f); },
        [] { return RotateBy::create(0.2f, 45.f); },
        [] {
            return JumpTo::create(0.2f, {5.f, 6.f}, 9.f, 3);
        },
        [] {
            return JumpBy::create(0.2f, {5.f, 6.f}, 9.f, 3);
        },
        [] { return FadeTo::create(0.2f, 9); },
        [] { return FadeOut::create(0.2f); },
        [] { return TintTo::create(0.2f, 1, 2, 3); },
        [] { return TintBy::create(0.2f, -1, -2, -3); },
        [] {
            // Four rounds of 0.05 s make 0.2 s, the length of the other entries, so the fixed step
            // counts in the loop suit it too.
            return Repeat::create(MoveBy::create(0.05f, {1.f, 0.f}), 4);
        },
        [] { return Spawn::create(RotateBy::create(0.1f, 9.f), ScaleTo::create(0.2f, 4.f)); },
    };
    for (size_t i = 0; i < sizeof makers / sizeof makers[0]; ++i) {
        SCOPED_TRACE("maker " + std::to_string(i));
        Node* a = addNode();
        Node* b = addNode();
        FiniteTimeAction* original = makers[i]();
        // Cloned before the original has run, so both start from the same parameters.
        FiniteTimeAction* copy = original->clone();
        ASSERT_NE(copy, nullptr);
        copy->retain();  // it waits three frames, past the pool's drain
        EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration());
        a->runAction(original);
        step(3);
        b->runAction(copy);  // started later: they must not share progress
        // runAction has given the manager its own reference, so the one that bridged the wait can
        // go.
        copy->release();
        step(3);
        // The original is 6 frames in, 0.1 s of 0.2 s. Still running here shows that starting the
        // copy neither ended it nor moved it forward.
        EXPECT_NE(a->getNumberOfRunningActions(), 0u);
        // The copy needs 12 frames in all and gets 23, so both actions have ended before the
        // states are compared.
        step(20);
        EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
        // Every property is compared for every kind, so a clone that touched something it should
        // leave alone is noticed as well.
        expectNear(b->getPosition(), a->getPosition(), "position");
        EXPECT_FLOAT_EQ(b->getScaleX(), a->getScaleX());
        EXPECT_FLOAT_EQ(b->getScaleY(), a->getScaleY());
        EXPECT_FLOAT_EQ(b->getRotation(), a->getRotation());
        EXPECT_EQ(b->getOpacity(), a->getOpacity());
        EXPECT_EQ(b->getColor(), a->getColor());
        a->removeFromParentAndCleanup(true);
        b->removeFromParentAndCleanup(true);
    }
}

// [SECTION] Reverse

TEST_F(ActionKinds, ByActionFollowedByItsReverseComesBack) {
    const std::function<FiniteTimeAction*()> makers[] = {
        [] {
            return MoveBy::create(0.3f, {30.f, -12.f});
        },
        [] { return ScaleBy::create(0.3f, 2.f, 0.5f); },
        [] { return RotateBy::create(0.3f, 75.f); },
        [] {
            return JumpBy::create(0.3f, {-20.f, 8.f}, 15.f, 2);
        },
        [] { return TintBy::create(0.3f, 30, -40, 50); },
        [] {
            return Sequence::create(MoveBy::create(0.1f, {9.f, 0.f}), RotateBy::create(0.2f, 30.f));
        },
        [] { return Repeat::create(ScaleBy::create(0.1f, 1.5f), 2); },
        [] {
            // The parts differ in length, so the reverse has to handle the shorter one's padding
            // too. The fade changes opacity, which the checks below do not look at.
            return Spawn::create(MoveBy::create(0.2f, {0.f, 7.f}), FadeOut::create(0.1f));
        },
    };
    for (size_t i = 0; i < sizeof makers / sizeof makers[0]; ++i) {
        SCOPED_TRACE("maker " + std::to_string(i));
        // The start values differ from a new node's defaults, so an action that came back to the
        // defaults instead of the start would fail.
        Node* node = addNode({5.f, 5.f});
        node->setScale(1.25f);
        node->setRotation(10.f);
        // Leaves room for the tint: the channels go to 130, 70 and 170, all within 0 to 255. A
        // channel that hit a limit would lose part of its offset and not come back.
        node->setColor({100, 110, 120});
        FiniteTimeAction* action = makers[i]();
        // Made before the action has run, so the reverse must follow from the action's parameters
        // and not from a start state it recorded.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), action->getDuration());
        node->runAction(Sequence::create(action, back));
        // Twelve frames are 0.2 s: the turning point for the 0.2 s actions, and two thirds of the
        // way out for the 0.3 s ones.
        step(12);  // half way: something has changed
        const bool changed = node->getPosition() != Vec2{5.f, 5.f} || node->getScaleX() != 1.25f ||
                             node->getRotation() != 10.f ||
                             node->getColor() != Color3B{100, 110, 120};
        EXPECT_TRUE(changed);
        // 42 frames in total are 0.7 s, more than the longest round trip of 0.6 s.
        step(30);
        expectNear(node->getPosition(), {5.f, 5.f}, "position");
        EXPECT_NEAR(node->getScaleX(), 1.25f, 1e-4f);
        EXPECT_NEAR(node->getScaleY(), 1.25f, 1e-4f);
        EXPECT_NEAR(node->getRotation(), 10.f, 1e-3f);
        EXPECT_EQ(node->getColor(), (Color3B{100, 110, 120}));
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionKinds, ReverseOfASequenceRunsThePartsBackwards) {
    // This is where the forward sequence would end if it began at (0,0), so the reverse should
    // lead back to the origin.
    Node* node = addNode({10.f, 20.f});
    auto* forth =
        Sequence::create(MoveBy::create(0.1f, {10.f, 0.f}), MoveBy::create(0.1f, {0.f, 20.f}));
    node->runAction(forth->reverse());
    step(6);
    expectNear(node->getPosition(), {10.f, 0.f}, "the y move undone first");
    step(6);
    expectNear(node->getPosition(), {0.f, 0.f}, "then the x move");
}

// The casts check the type of the result: a fade in turns into a fade out and back, show into hide
// and back. A delay has no direction and keeps its length.
TEST_F(ActionKinds, ReverseOfFadesAndVisibilitySwapsThem) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    EXPECT_FLOAT_EQ(DelayTime::create(0.4f)->reverse()->getDuration(), 0.4f);
}

// An action that goes to an absolute value does not know, before it runs, where it will have
// started, so there is nothing to reverse to. Callers must expect null. ScaleBy with factor 0
// belongs here too, as its inverse would be 1 / 0.
TEST_F(ActionKinds, ActionsWithoutAnInverseReverseToNull) {
    const std::function<Action*()> reversed[] = {
        [] {
            return MoveTo::create(1.f, {1.f, 1.f})->reverse();
        },
        [] { return ScaleTo::create(1.f, 2.f)->reverse(); },
        [] { return RotateTo::create(1.f, 2.f)->reverse(); },
        [] {
            return JumpTo::create(1.f, {1.f, 1.f}, 2.f, 1)->reverse();
        },
        [] { return FadeTo::create(1.f, 9)->reverse(); },
        [] { return TintTo::create(1.f, 1, 2, 3)->reverse(); },
        [] { return RemoveSelf::create()->reverse(); },
        [] { return ScaleBy::create(1.f, 0.f)->reverse(); },
        [] {
            // The first part has an inverse and the second has none. One such part is enough to
            // make the whole sequence irreversible.
            return Sequence::create(MoveBy::create(1.f, {1.f, 1.f}), MoveTo::create(1.f, {}))
                ->reverse();
        },
        [] { return Repeat::create(MoveTo::create(1.f, {}), 2)->reverse(); },
    };
    for (size_t i = 0; i < sizeof reversed / sizeof reversed[0]; ++i) {
        EXPECT_EQ(reversed[i](), nullptr) << "case " << i;
    }
}

}  // namespace
}  // namespace actiontest
}  // namespace engine

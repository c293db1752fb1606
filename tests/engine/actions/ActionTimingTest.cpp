// When actions end and where they stand at fixed frame times. Every expected frame is the
// first n with n · dt ≥ the summed durations, worked out by hand; every expected position
// follows from the linear formulas at the frame's time.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace engine {
namespace actiontest {
namespace {

using Factory = std::function<Action*()>;

// The action is held as a factory and not as a ready object, so nothing is created until the row's
// turn comes, after SetUp has built the harness. endFrame counts from 1, the first frame stepped
// after runAction.
struct EndCase {
    const char* name;
    Factory make;
    float dt;
    int endFrame;
};

// Returns the base pointer type on purpose: std::vector{delay(0.3f)} in the table then deduces a
// vector of FiniteTimeAction*, which is what Sequence::create takes.
FiniteTimeAction* delay(float seconds) {
    return DelayTime::create(seconds);
}
// The callback is empty because the table measures only when an action ends; a call adds no time,
// so call+0.3 must end at frame 18 just as 0.3 alone does.
FiniteTimeAction* call() {
    return CallFunc::create([] {});
}

// Pairs whose parts end between frame boundaries tell a sequence that carries leftover time
// from one that starts its next part afresh (which would end a frame or more later).
const EndCase kEndCases[] = {
    {"delay 0.3 @1/60", [] { return delay(0.3f); }, 1 / 60.f, 18},
    {"delay 0.15 @1/60", [] { return delay(0.15f); }, 1 / 60.f, 9},
    {"delay 0.31 @1/60", [] { return delay(0.31f); }, 1 / 60.f, 19},
    {"delay 1/3 @1/60", [] { return delay(1 / 3.f); }, 1 / 60.f, 20},
    {"delay 1 @1/60", [] { return delay(1.f); }, 1 / 60.f, 60},
    {"delay 2 @1/60", [] { return delay(2.f); }, 1 / 60.f, 120},
    {"delay 0.5 @1/30", [] { return delay(0.5f); }, 1 / 30.f, 15},
    {"delay 0.6 @0.1 (float sum just short)", [] { return delay(0.6f); }, 0.1f, 6},
    {"delay 0.7 @0.1", [] { return delay(0.7f); }, 0.1f, 7},
    {"delay 0.3 @0.25", [] { return delay(0.3f); }, 0.25f, 2},
    {"delay 0.01 @1/60", [] { return delay(0.01f); }, 1 / 60.f, 1},
    {"delay 0 @1/60", [] { return delay(0.f); }, 1 / 60.f, 1},
    {"move 0.3 @1/60",
     [] {
         // Has the length of the first delay row and must end at the same frame 18, so an action
         // that changes the node is timed like one that only waits.
         return MoveBy::create(0.3f, {10.f, 0.f});
     },
     1 / 60.f, 18},
    {"call", [] { return call(); }, 1 / 60.f, 1},
    {"seq 0.3+0.3 @1/60", [] { return Sequence::create(delay(0.3f), delay(0.3f)); }, 1 / 60.f, 36},
    {"seq 0.31+0.29 @1/60", [] { return Sequence::create(delay(0.31f), delay(0.29f)); }, 1 / 60.f,
     36},
    {"seq 0.3+0.3 @0.25", [] { return Sequence::create(delay(0.3f), delay(0.3f)); }, 0.25f, 3},
    {"seq 0.1+0.1 @0.25", [] { return Sequence::create(delay(0.1f), delay(0.1f)); }, 0.25f, 1},
    {"seq 0.1+0.1+0.1 @0.25",
     [] { return Sequence::create(delay(0.1f), delay(0.1f), delay(0.1f), nullptr); }, 0.25f, 2},
    {"seq call+0.3 @1/60", [] { return Sequence::create(call(), delay(0.3f)); }, 1 / 60.f, 18},
    {"seq 0.3+call @1/60", [] { return Sequence::create(delay(0.3f), call()); }, 1 / 60.f, 18},
    {"seq call+call", [] { return Sequence::create(call(), call()); }, 1 / 60.f, 1},
    {"seq of one 0.3", [] { return Sequence::create(std::vector{delay(0.3f)}); }, 1 / 60.f, 18},
    {"spawn 0.2|0.5 @1/60", [] { return Spawn::create(delay(0.2f), delay(0.5f)); }, 1 / 60.f, 30},
    {"spawn 0.5|0.2 @1/60", [] { return Spawn::create(delay(0.5f), delay(0.2f)); }, 1 / 60.f, 30},
    {"spawn call|call", [] { return Spawn::create(call(), call()); }, 1 / 60.f, 1},
    {"repeat 0.31 x3 @1/60", [] { return Repeat::create(delay(0.31f), 3); }, 1 / 60.f, 56},
    {"repeat 0.5 x4 @1/60", [] { return Repeat::create(delay(0.5f), 4); }, 1 / 60.f, 120},
    {"repeat 0.1 x5 @0.25", [] { return Repeat::create(delay(0.1f), 5); }, 0.25f, 2},
    {"repeat seq(0.2+0.11) x2 @1/60",
     [] { return Repeat::create(Sequence::create(delay(0.2f), delay(0.11f)), 2); }, 1 / 60.f, 38},
    {"repeat 0 x5", [] { return Repeat::create(delay(0.f), 5); }, 1 / 60.f, 1},
    {"repeat call x1000", [] { return Repeat::create(call(), 1000); }, 1 / 60.f, 1},
    {"repeat 0.3 x0", [] { return Repeat::create(delay(0.3f), 0); }, 1 / 60.f, 1},
    {"repeat seq(call+call) x3", [] { return Repeat::create(Sequence::create(call(), call()), 3); },
     1 / 60.f, 1},
};

class ActionEndFrame : public ActionTest {};

// Three rounds of 0.31 s sum to 0.93 s, or 55.8 frames of 1/60 s, so the end is frame 56; rounding
// each round up to 19 frames would give 57. In the same way 0.3+0.3 at 0.25 s ends at frame 3
// (0.75 s), not at 2 + 2 = 4. Rows of no length expect 1, because framesUntilIdle steps a frame
// before it looks.
TEST_F(ActionEndFrame, FirstFrameWhoseSummedTimeReachesTheDuration) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->runAction(c.make());
        // An action that never ends yields -1, which matches no endFrame, so a stuck row fails
        // after 1000 frames instead of hanging the test.
        EXPECT_EQ(framesUntilIdle(node, c.dt), c.endFrame);
        // All rows share one scene. Taking the node out keeps an action that has not ended from
        // being stepped along with the rows after it.
        node->removeFromParentAndCleanup(true);
    }
}

// [SECTION] Positions inside composites

class ActionComposite : public ActionTest {};

// One checkpoint of a path. The frame is counted from the start of expectPath, and checkpoints
// must be listed in rising order, since step() does nothing for a negative count.
struct PositionAt {
    int frame;
    Vec2 position;
};

// Steps to each listed frame in turn (through `stepper`) and checks the node's position there.
void expectPath(Node* node, float dt, const std::vector<PositionAt>& path,
                const std::function<void(int)>& stepper) {
    // A local count, separate from the fixture's frame_. The dt parameter only labels failures
    // here: the stepper decides the real frame time, so a caller has to use the same value in
    // both.
    int frame = 0;
    for (const PositionAt& p : path) {
        // Passes on the distance, not the target: checkpoints 6 and 15 make the stepper run 6
        // frames and then 9.
        stepper(p.frame - frame);
        frame = p.frame;
        expectNear(node->getPosition(), p.position,
                   ("frame " + std::to_string(p.frame) + " dt " + std::to_string(dt)).c_str());
    }
}

TEST_F(ActionComposite, SequenceHandsLeftoverTimeToItsSecondPart) {
    // 0.25 s frames over two 0.3 s moves: frame 2 ends the first part 0.2 s early, and the
    // second part has run those 0.2 s (2/3 of its way) by the end of the frame.
    Node* node = addNode();
    // The moves use different axes, so x shows the first part alone and y the second. Frame 1
    // stands at x = 100 · 0.25 / 0.3 ≈ 83.3 with y still 0.
    node->runAction(
        Sequence::create(MoveBy::create(0.3f, {100.f, 0.f}), MoveBy::create(0.3f, {0.f, 100.f})));
    expectPath(
        node, 0.25f,
        {{1, {100.f * 0.25f / 0.3f, 0.f}}, {2, {100.f, 100.f * 0.2f / 0.3f}}, {3, {100.f, 100.f}}},
        [this](int n) { step(n, 0.25f); });
    // Frame 3 is at 0.75 s, past the 0.6 s total, so the sequence must be gone and both moves must
    // have stopped at their ends without overshooting.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionComposite, SpawnThenRepeatAtTenthsOfASecond) {
    // x: 100 over 0.5 s; y: +40 over 0.25 s (parallel), then -20 per 0.25 s twice.
    Node* node = addNode();
    // The spawn lasts as long as its longer branch, 0.5 s, so the repeat may not start when the y
    // move ends at 0.25 s. Until then y has to rest at 40, as frames 3 and 5 check.
    node->runAction(Sequence::create(
        Spawn::create(MoveBy::create(0.5f, {100.f, 0.f}), MoveBy::create(0.25f, {0.f, 40.f})),
        Repeat::create(MoveBy::create(0.25f, {0.f, -20.f}), 2)));
    // Frame 6 is 0.1 s into the first loop: 40 - 20 · 0.1 / 0.25 = 32. Frame 8 has one full loop
    // behind it and 0.05 s of the next: 40 - 20 - 4 = 16.
    expectPath(node, 0.1f,
               {{1, {20.f, 16.f}},
                {2, {40.f, 32.f}},
                {3, {60.f, 40.f}},
                {5, {100.f, 40.f}},
                {6, {100.f, 32.f}},
                {8, {100.f, 16.f}},  // 0.05 s into the second loop
                {9, {100.f, 8.f}},
                {10, {100.f, 0.f}}},
               [this](int n) { step(n, 0.1f); });
    // The durations sum to 0.5 + 2 · 0.25 = 1 s, which is frame 10 itself, so no further frame may
    // be needed to finish.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionComposite, RepeatedSequenceAtSixtiethsKeepsItsPlaceInEveryLoop) {
    // Loop: right 30 in 0.25 s, left 30 in 0.25 s. At frame n, t = n/60 within a 0.5 s loop.
    Node* node = addNode();
    // The two moves cancel out, so each loop starts again from x = 0, and a position lost or
    // gained in one loop would show in the later ones.
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, {30.f, 0.f}), MoveBy::create(0.25f, {-30.f, 0.f})),
        3));
    // Frame 81 is at 1.35 s: two loops take 1 s, and the remaining 0.35 s is 0.1 s into the move
    // left, so x = 30 - 30 · 0.1 / 0.25 = 18.
    expectPath(node, 1 / 60.f,
               {{6, {12.f, 0.f}},   // 0.1 s
                {15, {30.f, 0.f}},  // 0.25 s
                {21, {18.f, 0.f}},  // 0.35 s
                {30, {0.f, 0.f}},   // end of loop 1
                {36, {12.f, 0.f}},  // 0.1 s into loop 2
                {81, {18.f, 0.f}},  // 0.35 s into loop 3
                {90, {0.f, 0.f}}},
               [this](int n) { step(n); });
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionComposite, InstantPartTakesEffectInTheFrameThePreviousPartEnds) {
    Node* node = addNode();
    // Zero is a frame no step has, so a call that never comes, or that runs inside runAction
    // before the first step, fails the check below.
    int calledAt = 0;
    Vec2 seenPosition;
    node->runAction(Sequence::create(MoveBy::create(0.3f, {100.f, 0.f}), CallFunc::create([&] {
                                         // step() raises frame_ before it advances the harness, so
                                         // the callback reads the number of the frame that is
                                         // running.
                                         calledAt = frame_;
                                         seenPosition = node->getPosition();
                                     })));
    // Runs well past the expected frame 18, so a late call is reported with its own frame, and a
    // second call would overwrite calledAt and be noticed.
    step(40);
    EXPECT_EQ(calledAt, 18);
    expectNear(seenPosition, {100.f, 0.f}, "the call sees the finished move");
}

TEST_F(ActionComposite, RepeatForeverLosesNoTimeBetweenLoops) {
    Node* node = addNode();
    int loops = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++loops; }))));
    // One loop is 30 frames, so the tenth ends at frame 300 and only nine are done at 299. Losing
    // a single frame per loop would make them 31 frames long and leave the count at 9 after frame
    // 300 too.
    step(299);
    EXPECT_EQ(loops, 9);
    step(1);
    EXPECT_EQ(loops, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionComposite, RepeatForeverCarriesLeftoverIntoTheNextLoop) {
    // 0.2 s frames, 0.5 s loops moving 30 right: frame 3 ends loop 1 with 0.1 s to spare, which
    // loop 2 has already used (30 · 0.6 / 0.5 = 36).
    Node* node = addNode();
    // MoveBy is relative, so the loops add up: 30 after the first, 60 after the second. Dropping
    // the leftover would leave the node at 30 in frame 3.
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, {30.f, 0.f})));
    step(3, 0.2f);
    expectNear(node->getPosition(), {36.f, 0.f}, "frame 3");
    // Frame 5 is at 1 s, the exact end of loop 2.
    step(2, 0.2f);
    expectNear(node->getPosition(), {60.f, 0.f}, "frame 5");
}

TEST_F(ActionComposite, RepeatForeverOfAnInstantRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    // An instant uses up no time, so carried time could never be spent by looping. The rule
    // checked is one run per frame, unlike Repeat, whose 1000 calls in the table all finish in a
    // single frame.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionComposite, BreathingScaleRepeatsWithoutDrift) {
    // Scale to (1.07, 0.93) in 1 s and back to 1 in 1 s, a million times.
    Node* node = addNode();
    // ScaleTo aims at absolute values and starts from where the part before it ended, so each
    // 120-frame loop goes from 1 to the peak and back to 1.
    node->runAction(Repeat::create(
        Sequence::create(ScaleTo::create(1.f, 1.07f, 0.93f), ScaleTo::create(1.f, 1.f)), 1000000));
    struct ScaleAt {
        int frame;
        float x, y;
    };
    // Frame 1260 is at 21 s, ten loops of 2 s plus 1 s, hence the peak. Half a second later the x
    // scale is halfway back: (1.07 + 1) / 2 = 1.035.
    const ScaleAt expected[] = {{30, 1.035f, 0.965f},  {60, 1.07f, 0.93f},    {90, 1.035f, 0.965f},
                                {120, 1.f, 1.f},       {150, 1.035f, 0.965f}, {1260, 1.07f, 0.93f},
                                {1290, 1.035f, 0.965f}};
    int frame = 0;
    for (const ScaleAt& e : expected) {
        step(e.frame - frame);
        frame = e.frame;
        EXPECT_NEAR(node->getScaleX(), e.x, 1e-4f) << "frame " << e.frame;
        EXPECT_NEAR(node->getScaleY(), e.y, 1e-4f) << "frame " << e.frame;
    }
    // Only 21.5 s of 2,000,000 s have passed, so the action must still be running.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionComposite, ScaleSequenceRepeatedForEverRestartsFromZero) {
    // 0 → 1.2 in 0.3 s, → 1 in 0.2 s, → 1.2 in 0.2 s, → 0 in 0.3 s; a 1 s loop.
    Node* node = addNode();
    // Starting at 0 makes the first loop equal to the later ones, which begin at the 0 the last
    // part leaves. The scale has to grow from there again, as frame 69 checks.
    node->setScale(0.f);
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.2f, 1.f),
                         ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.3f, 0.f), nullptr)));
    // Frames 9, 24, 36 and 51 fall in the middle of the four parts; 24 is at 0.4 s, halfway from
    // 1.2 to 1, so 1.1. Frame 69 is 0.15 s into the second loop and repeats the value of frame 9.
    const struct {
        int frame;
        float scale;
    } expected[] = {{9, 0.6f},  {18, 1.2f}, {24, 1.1f}, {36, 1.1f},
                    {51, 0.6f}, {60, 0.f},  {69, 0.6f}};
    int frame = 0;
    for (const auto& e : expected) {
        step(e.frame - frame);
        frame = e.frame;
        EXPECT_NEAR(node->getScaleX(), e.scale, 1e-4f) << "frame " << e.frame;
    }
}

TEST_F(ActionComposite, FactoriesFoldFromTheLeftAndRejectEmptyLists) {
    // These actions are never run. They only serve to inspect how the factories put them together,
    // which is why the same three can appear in both a sequence and a spawn.
    FiniteTimeAction* a = DelayTime::create(0.1f);
    FiniteTimeAction* b = DelayTime::create(0.2f);
    FiniteTimeAction* c = DelayTime::create(0.3f);
    // The closing nullptr ends the argument list and is not a part. Three parts become a pair
    // whose first half is itself a pair: ((a, b), c).
    Sequence* sequence = Sequence::create(a, b, c, nullptr);
    ASSERT_NE(sequence, nullptr);
    auto* inner = dynamic_cast<Sequence*>(sequence->getFirstAction());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getFirstAction(), a);
    EXPECT_EQ(inner->getSecondAction(), b);
    EXPECT_EQ(sequence->getSecondAction(), c);
    EXPECT_NEAR(sequence->getDuration(), 0.6f, 1e-6f);

    // A spawn is nested the same way, but its duration is the longest part, 0.3 s, where the
    // sequence has the sum, 0.6 s.
    Spawn* spawn = Spawn::create(std::vector<FiniteTimeAction*>{a, b, c});
    ASSERT_NE(spawn, nullptr);
    EXPECT_NE(dynamic_cast<Spawn*>(spawn->getFirstAction()), nullptr);
    EXPECT_NEAR(spawn->getDuration(), 0.3f, 1e-6f);

    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // With exactly two parts a null is not a terminator but a missing part, so the whole creation
    // is refused.
    EXPECT_EQ(Sequence::createWithTwoActions(a, nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

}  // namespace
}  // namespace actiontest
}  // namespace engine

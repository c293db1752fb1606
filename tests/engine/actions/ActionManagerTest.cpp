// Ownership, order, tags, pausing and re-entrancy of the action manager, driven through nodes
// in a running scene the way game code drives it.
#include <string>
#include <vector>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRemoveSelf.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionSpawn.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace engine {
namespace actiontest {
namespace {

// Checks how the action manager behaves when actions start, stop, pause or remove nodes, also from
// callbacks that run in the middle of its own update. Each test queues actions through a node and
// then calls step, which advances one or more frames and drains the autorelease pool. At the
// default 1/60 s, 0.1 s is 6 frames, and the expected positions show exactly which frames an
// action took part in. A test that looks at a node or action after the scene and manager have
// dropped it must hold a reference of its own and release it at the end.
class ActionManagerTest : public ActionTest {};

// [SECTION] Ownership and order

TEST_F(ActionManagerTest, RetainsTargetAndActionOnlyWhileRunning) {
    Node* node = addNode();
    step(1);  // lets the pool give up the creation reference
    // The baseline, taken before any action runs, so the later counts show just what the manager
    // adds and gives back.
    const unsigned int nodeRefs = node->getReferenceCount();
    Action* move = MoveBy::create(0.1f, {10.f, 0.f});
    move->retain();  // to look at it after the manager lets go
    node->runAction(move);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs + 1);
    step(1);  // drains the pool: the manager's reference is what keeps it alive now
    // One reference is the test's and the other the manager's.
    EXPECT_EQ(move->getReferenceCount(), 2u);
    // Frame 6 completes the 0.1 s move. The manager must then let go of both: the node is back at
    // its baseline and only the test's reference to the move is left.
    step(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs);
    EXPECT_EQ(move->getReferenceCount(), 1u);
    EXPECT_EQ(move->getTarget(), nullptr);  // a finished action is stopped
    move->release();
}

TEST_F(ActionManagerTest, StepsTargetsInOrderOfFirstActionAndActionsInOrderAdded) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> log;
    auto note = [&log](const char* what) {
        return CallFunc::create([&log, what] { log.push_back(what); });
    };
    // b was added to the scene second but gets an action first. It is stepped first, with both of
    // its actions before any of a's: the order follows first use, not the scene.
    b->runAction(note("b1"));
    a->runAction(note("a1"));
    b->runAction(note("b2"));
    a->runAction(note("a2"));
    step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "b2", "a1", "a2"}));
}

TEST_F(ActionManagerTest, NodeThatLeavesWithoutCleanupKeepsItsActionsHeld) {
    Node* node = addNode();
    node->retain();
    node->runAction(MoveBy::create(0.5f, {50.f, 0.f}));
    // 15 frames are 0.25 s, half of the move, so x = 25.
    step(15);
    node->removeFromParentAndCleanup(false);
    // Long enough to finish the move if it were still being stepped outside the scene.
    step(30);
    expectNear(node->getPosition(), {25.f, 0.f}, "held while outside the scene");
    // Entering the scene again is enough to resume; no call to resume is needed.
    scene_->addChild(node);
    step(15);
    expectNear(node->getPosition(), {50.f, 0.f}, "resumed where it stopped");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

// [SECTION] Tags

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = addNode();
    auto tagged = [](int tag, float dx) {
        Action* action = MoveBy::create(1.f, {dx, 0.f});
        action->setTag(tag);
        return action;
    };
    Action* first = node->runAction(tagged(7, 10.f));
    Action* second = node->runAction(tagged(7, 20.f));
    Action* other = node->runAction(tagged(8, 40.f));
    EXPECT_EQ(node->getActionByTag(7), first);
    EXPECT_EQ(node->getActionByTag(8), other);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr);

    node->stopActionByTag(7);  // the first one only
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), second);

    // After 0.5 s the two remaining moves have done half: 10 + 20 = 30. The stopped one would have
    // added 5 more.
    step(30);
    expectNear(node->getPosition(), {30.f, 0.f}, "only the second and the other moved");
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The second move keeps the 10 it had made when it was stopped, and the other completes its
    // 40: 10 + 40 = 50.
    step(30);
    expectNear(node->getPosition(), {50.f, 0.f}, "the other finished alone");
}

TEST_F(ActionManagerTest, TagsAreScopedToTheirTarget) {
    Node* a = addNode();
    Node* b = addNode();
    Action* onA = DelayTime::create(1.f);
    onA->setTag(3);
    a->runAction(onA);
    // Neither call may reach a's action, although the tag is the same.
    b->stopActionByTag(3);
    b->stopAllActionsByTag(3);
    EXPECT_EQ(a->getActionByTag(3), onA);
    EXPECT_EQ(b->getActionByTag(3), nullptr);
}

// [SECTION] Pausing

TEST_F(ActionManagerTest, PauseHoldsProgressAndResumeContinues) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.3f, {30.f, 0.f}));
    step(9);
    expectNear(node->getPosition(), {15.f, 0.f}, "half way");
    node->pause();
    EXPECT_TRUE(node->getActionManager()->isTargetPaused(node));
    step(20);
    expectNear(node->getPosition(), {15.f, 0.f}, "paused");
    node->resume();
    // 9 + 8 running frames are one short of the 18 that 0.3 s needs. Had any paused time been
    // counted, the move would be over by now.
    step(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    expectNear(node->getPosition(), {30.f, 0.f}, "done after 18 running frames");
}

// [SECTION] Re-entrancy

TEST_F(ActionManagerTest, CallThatRemovesItsOwnTargetEndsTheSequence) {
    Node* node = addNode();
    node->retain();  // keep it to look at it afterwards
    int after = 0;
    // The call right after the removal would take effect in the same step if the sequence
    // went on; the move after it in a later frame.
    node->runAction(Sequence::create(
        MoveBy::create(0.1f, {10.f, 0.f}),
        CallFunc::create([node] { node->removeFromParentAndCleanup(true); }),
        CallFunc::create([&after] { ++after; }), MoveBy::create(0.1f, {50.f, 0.f}), nullptr));
    // Frame 6 ends the first move and runs the callback in the same step. Its removal with cleanup
    // stops the sequence while that sequence is still being stepped, so it must notice this before
    // going on to the next part.
    step(6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(20);
    expectNear(node->getPosition(), {10.f, 0.f}, "the later move never ran");
    EXPECT_EQ(after, 0);
    node->release();
}

TEST_F(ActionManagerTest, SelfRemovalMidSequenceFreesEverythingOnce) {
    // Nothing but the scene and the manager holds the node: it dies inside the frame that
    // removes it, with its sequence still on the stack. ASan checks the use; the live count
    // checks that everything was freed exactly once.
    const long before = Ref::liveCount();
    int after = 0;
    {
        Node* node = addNode();
        node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(true),
                                         CallFunc::create([&after] { ++after; }), nullptr));
        Node* other = addNode();
        // The same removal by another route: the callback receives its target as the argument, so
        // no pointer to the node has to be captured.
        other->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* n) {
                                              n->removeFromParentAndCleanup(true);
                                          }),
                                          MoveBy::create(1.f, {1.f, 1.f}), nullptr));
    }
    // 0.05 s is 3 frames, so both nodes remove themselves in the third one.
    step(3);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    step(1);  // drains the pool of this test's actions
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionManagerTest, StoppingALaterTargetMidFrameKeepsItFromStepping) {
    Node* stopper = addNode();
    Node* victim = addNode();
    Node* bystander = addNode();
    // The stopper got its action first, so in frame 6 its callback runs before the victim's turn.
    stopper->runAction(Sequence::create(DelayTime::create(0.1f),
                                        CallFunc::create([victim] { victim->stopAllActions(); })));
    // 60 units in 1 s is 1 unit per frame, so x is the number of frames in which the node was
    // stepped.
    victim->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    bystander->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    step(6);
    // The stop came before the victim's turn in frame 6: it moved in frames 1..5 only.
    expectNear(victim->getPosition(), {5.f, 0.f}, "victim");
    // The target after the stopped one must still get its step in frame 6; a loop that lost its
    // place would leave it at 5.
    expectNear(bystander->getPosition(), {6.f, 0.f}, "bystander");
    step(10);
    expectNear(victim->getPosition(), {5.f, 0.f}, "victim stays");
}

TEST_F(ActionManagerTest, StoppingAnActionLaterInTheSameTargetKeepsItFromStepping) {
    Node* node = addNode();
    Action* later = MoveBy::create(1.f, {60.f, 0.f});
    // Captures the pointer before that action is running. By the first step it has been queued
    // behind this call.
    node->runAction(CallFunc::create([node, later] { node->stopAction(later); }));
    node->runAction(later);
    step(3);
    expectNear(node->getPosition(), {0.f, 0.f}, "never stepped");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionStoppingItselfIsNotSteppedAgain) {
    Node* node = addNode();
    int calls = 0;
    // Declared first and captured by reference, because the callback needs the action that is
    // built around it. It is set before the first step.
    Action* forever = nullptr;
    forever = RepeatForever::create(CallFunc::create([&] {
        if (++calls == 3) {
            node->stopAction(forever);
        }
    }));
    node->runAction(forever);
    step(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAnUpdateFirstStepNextFrame) {
    Node* node = addNode();
    Node* earlier = addNode();
    // This gives the target a place ahead of node in the order. The move added to it later joins a
    // target whose turn has passed, while node's own is added during its turn.
    earlier->runAction(DelayTime::create(1.f));  // earlier is stepped before node's element
    node->runAction(CallFunc::create([node, earlier] {
        node->runAction(MoveBy::create(0.1f, {6.f, 0.f}));
        earlier->runAction(MoveBy::create(0.1f, {6.f, 0.f}));
    }));
    step(1);
    expectNear(node->getPosition(), {0.f, 0.f}, "own target, same frame");
    expectNear(earlier->getPosition(), {0.f, 0.f}, "other target, same frame");
    // 6 units in 0.1 s is 1 unit per frame, so x = 1 means exactly one step so far.
    step(1);
    expectNear(node->getPosition(), {1.f, 0.f}, "own target, next frame");
    expectNear(earlier->getPosition(), {1.f, 0.f}, "other target, next frame");
    step(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallThatStopsEverythingLeavesNothingRunning) {
    Node* a = addNode();
    Node* b = addNode();
    int laterCalls = 0;
    // Clears the manager from inside its own loop. Two calls are still waiting, one on this target
    // and one on the next, and neither may run.
    a->runAction(CallFunc::create([a] { a->getActionManager()->removeAllActions(); }));
    a->runAction(CallFunc::create([&] { ++laterCalls; }));
    b->runAction(CallFunc::create([&] { ++laterCalls; }));
    step(2);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(a->getActionManager()->getNumberOfRunningActions(), 0u);
    // The manager still works afterwards.
    b->runAction(MoveBy::create(0.1f, {6.f, 0.f}));
    step(6);
    expectNear(b->getPosition(), {6.f, 0.f}, "after the purge");
}

TEST_F(ActionManagerTest, RestartingAStoppedActionFromItsOwnCallStartsItAfresh) {
    Node* node = addNode();
    int calls = 0;
    Sequence* sequence = nullptr;
    sequence = Sequence::create(MoveBy::create(0.1f, {10.f, 0.f}), CallFunc::create([&] {
                                    // The counter lets only the first run restart; without it each
                                    // run would start another.
                                    if (++calls == 1) {
                                        // The stop has to come first, so that the same object can
                                        // be started again from the beginning while its callback
                                        // is still running.
                                        node->stopAction(sequence);
                                        node->runAction(sequence);
                                    }
                                }),
                                MoveBy::create(0.1f, {0.f, 10.f}), nullptr);
    node->runAction(sequence);
    step(6);
    // The restart happened inside frame 6; the rerun first steps in frame 7.
    expectNear(node->getPosition(), {10.f, 0.f}, "restarted, nothing more this frame");
    // The move counts from where the node now stands, so x goes from 10 to 20. The second callback
    // does not restart, and the sequence can go on to its last move.
    step(6);
    expectNear(node->getPosition(), {20.f, 0.f}, "second run of the first move");
    step(6);
    expectNear(node->getPosition(), {20.f, 10.f}, "second run completes");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CleanupOfAParentStopsTheSubtree) {
    Node* parent = addNode();
    Node* child = Node::create();
    child->retain();  // the parent dies with the frame that removes it
    parent->addChild(child);
    child->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    // The parts of a spawn start together, so the callback fires in frame 1 while the delay still
    // has time left. The removal thus stops an unfinished spawn as well as the child's move.
    parent->runAction(Spawn::create(DelayTime::create(0.05f), CallFunc::create([parent] {
                                        parent->removeFromParentAndCleanup(true);
                                    })));
    step(1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // The manager's total covers the parent too, so nothing of the removed subtree is left in it.
    EXPECT_EQ(child->getActionManager()->getNumberOfRunningActions(), 0u);
    child->release();
}

}  // namespace
}  // namespace actiontest
}  // namespace engine

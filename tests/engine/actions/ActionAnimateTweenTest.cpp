// Frame animation on a node that shows sprite frames, and value tweens on a delegate node.
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionSequence.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/Animation.h"
#include "engine/actions/SpriteFrameDisplay.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/actions/ActionTestSupport.h"

namespace engine {
namespace actiontest {
namespace {

// Shows frames and logs every change with the frame number it happened in.
class FrameNode : public Node, public SpriteFrameDisplay {
public:
    // The node keeps the pointer and not the count, so each logged change reads the frame number
    // of that moment. The counter must outlive the node.
    static FrameNode* create(const int* clock) {
        auto* node = new FrameNode();
        node->clock_ = clock;
        return autoreleaseIfInitialised(node, node->init());
    }
    // Pairs with assignRetained in setSpriteFrame: the last frame shown is still held when the
    // node dies.
    ~FrameNode() override { releaseAndNull(frame_); }

    // Logs each call, even one that sets the frame already shown, so a redundant switch would
    // appear as an extra entry in the tests' expected lists.
    void setSpriteFrame(SpriteFrame* frame) override {
        assignRetained(frame_, frame);
        changes.emplace_back(*clock_, frame);
    }
    SpriteFrame* getSpriteFrame() const override { return frame_; }

    // Plain pointers without a reference; the tests compare them and never look inside.
    std::vector<std::pair<int, SpriteFrame*>> changes;

private:
    FrameNode() = default;
    SpriteFrame* frame_ = nullptr;
    const int* clock_ = nullptr;
};

// Records what a tween hands over.
class TweenNode : public Node, public ActionTweenDelegate {
public:
    static TweenNode* create() {
        auto* node = new TweenNode();
        return autoreleaseIfInitialised(node, node->init());
    }
    void updateTweenAction(float value, const std::string& key) override {
        updates.emplace_back(key, value);
    }

    // One entry per call, in call order, so a test can check how often the tween reported as well
    // as what.
    std::vector<std::pair<std::string, float>> updates;

private:
    TweenNode() = default;
};

class ActionAnimateTween : public ActionTest {
protected:
    // The tests tell frames apart by pointer, so the same small rectangle does for each.
    SpriteFrame* frame(const char* name) {
        return SpriteFrame::create(name, Rect{0.f, 0.f, 8.f, 8.f});
    }
    // frame_ here is the fixture's frame counter, not FrameNode's member of the same name.
    FrameNode* addFrameNode() {
        FrameNode* node = FrameNode::create(&frame_);
        scene_->addChild(node);
        return node;
    }
};

// [SECTION] Animate

TEST_F(ActionAnimateTween, FramesSwitchWhenTheirStartTimeIsReached) {
    // Units 1, 2, 1 at 0.1 s: frames start at 0, 0.1 and 0.3 s of a 0.4 s pass; two passes.
    // At 1/60 s per frame those times are frames 1 (the first step), 6, 18, then 24, 30, 42.
    SpriteFrame* a = frame("a");
    SpriteFrame* b = frame("b");
    SpriteFrame* c = frame("c");
    Animation* animation =
        Animation::create({AnimationFrame::create(a, 1.f), AnimationFrame::create(b, 2.f),
                           AnimationFrame::create(c, 1.f)},
                          0.1f, 2);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    // Four units of 0.1 s make 0.4 s, and two passes make 0.8 s.
    EXPECT_NEAR(animate->getDuration(), 0.8f, 1e-6f);

    FrameNode* node = addFrameNode();
    node->runAction(animate);
    EXPECT_EQ(framesUntilIdle(node, 1 / 60.f), 48);
    // Six entries for 48 steps: a frame is set when its start time is reached, not again on each
    // step while it stays up.
    const std::vector<std::pair<int, SpriteFrame*>> expected = {{1, a},  {6, b},  {18, c},
                                                                {24, a}, {30, b}, {42, c}};
    EXPECT_EQ(node->changes, expected);
    EXPECT_EQ(node->getSpriteFrame(), c);  // the last frame stays
}

// Two frames of 0.05 s last 0.1 s, which is 6 steps. The second frame starts at 0.05 s, step 3,
// and the original comes back in the step that ends the animation.
TEST_F(ActionAnimateTween, RestoresTheOriginalFrameAtTheEndWhenAsked) {
    SpriteFrame* original = frame("original");
    SpriteFrame* a = frame("a");
    SpriteFrame* b = frame("b");
    Animation* animation = Animation::createWithSpriteFrames({a, b}, 0.05f);
    animation->setRestoreOriginalFrame(true);

    FrameNode* node = addFrameNode();
    node->setSpriteFrame(original);
    // Setting the original frame was logged too; clearing leaves only what the animation does.
    node->changes.clear();
    node->runAction(Animate::create(animation));
    EXPECT_EQ(framesUntilIdle(node, 1 / 60.f), 6);
    const std::vector<std::pair<int, SpriteFrame*>> expected = {{1, a}, {3, b}, {6, original}};
    EXPECT_EQ(node->changes, expected);
}

TEST_F(ActionAnimateTween, StoppingEarlyAlsoRestoresTheOriginalFrame) {
    SpriteFrame* original = frame("original");
    Animation* animation = Animation::createWithSpriteFrames({frame("a"), frame("b")}, 0.5f);
    animation->setRestoreOriginalFrame(true);
    FrameNode* node = addFrameNode();
    node->setSpriteFrame(original);
    node->runAction(Animate::create(animation));
    // 0.05 s into a 1 s animation, so the first frame is still up and the normal end is far off.
    // The restore checked below can only come from the stop.
    step(3);
    EXPECT_NE(node->getSpriteFrame(), original);
    node->stopAllActions();
    EXPECT_EQ(node->getSpriteFrame(), original);
}

// Each frame lasts 0.1 s, so the reversed order c, b, a starts at 0, 0.1 and 0.2 s: steps 1, 6 and
// 12 of 18.
TEST_F(ActionAnimateTween, ReversePlaysTheFramesBackwards) {
    SpriteFrame* a = frame("a");
    SpriteFrame* b = frame("b");
    SpriteFrame* c = frame("c");
    Animate* forward = Animate::create(Animation::createWithSpriteFrames({a, b, c}, 0.1f));
    FrameNode* node = addFrameNode();
    node->runAction(forward->reverse());
    step(18);
    const std::vector<std::pair<int, SpriteFrame*>> expected = {{1, c}, {6, b}, {12, a}};
    EXPECT_EQ(node->changes, expected);
}

// A target that cannot show sprite frames is accepted: the action changes nothing but still runs
// its 0.1 s, or 6 steps, so a sequence around it keeps its timing. A null animation gives no
// action at all.
TEST_F(ActionAnimateTween, AnimateOnAPlainNodeOnlyTakesItsTime) {
    Node* node = addNode();
    node->runAction(Animate::create(Animation::createWithSpriteFrames({frame("a")}, 0.1f)));
    EXPECT_EQ(framesUntilIdle(node, 1 / 60.f), 6);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// [SECTION] ActionTween

TEST_F(ActionAnimateTween, TweenHandsInterpolatedValuesAndItsKeyToTheDelegate) {
    TweenNode* node = TweenNode::create();
    scene_->addChild(node);
    node->runAction(Sequence::create(ActionTween::create(1.f, "zoomScale", 1.f, 2.f),
                                     ActionTween::create(0.5f, "zoomScale", 2.f, 0.f)));
    // Six steps give seven updates. Step 4 lands on 1 s, where the first tween reports its end
    // value 2 and the second reports its start value 2. Step 5 is half way through the 0.5 s
    // tween, 2 - 2 · 0.5 = 1, and step 6 ends it at 0.
    step(6, 0.25f);
    const std::vector<std::pair<std::string, float>> expected = {
        {"zoomScale", 1.25f}, {"zoomScale", 1.5f}, {"zoomScale", 1.75f},
        {"zoomScale", 2.f},   {"zoomScale", 2.f},  // the second tween starts with no time left
        {"zoomScale", 1.f},   {"zoomScale", 0.f}};
    // Must stop the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(node->updates.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(node->updates[i].first, expected[i].first) << "update " << i;
        EXPECT_FLOAT_EQ(node->updates[i].second, expected[i].second) << "update " << i;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionAnimateTween, TweenReverseSwapsTheEndsAndPlainNodesAreLeftAlone) {
    ActionTween* tween = ActionTween::create(0.5f, "opacity", 10.f, 90.f);
    // Reversing must leave the original usable, as it is run further down.
    ActionTween* back = tween->reverse();
    EXPECT_EQ(back->getKey(), "opacity");
    EXPECT_FLOAT_EQ(back->getFrom(), 90.f);
    EXPECT_FLOAT_EQ(back->getTo(), 10.f);

    Node* plain = addNode();
    // The plain node is no tween delegate, so no value is delivered, yet the action still takes
    // 0.5 s, or 30 steps.
    plain->runAction(tween);
    EXPECT_EQ(framesUntilIdle(plain, 1 / 60.f), 30);
}

}  // namespace
}  // namespace actiontest
}  // namespace engine

/*
 * Checks a node's child order, drawing order, transforms, cascading colour and opacity, timers,
 * life cycle and object lifetime. Nodes are built by hand and either queried directly or put into
 * a scene that the harness runs frame by frame. Where order matters, logging nodes append their
 * calls to one shared vector, which shows how calls interleave across the tree. Created nodes are
 * autoreleased, so a test that uses one after it has left its parent and a frame has passed must
 * retain it first and release it at the end.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// Records its life-cycle calls into a shared log, tagged with its name.
class LoggingNode : public Node {
public:
    // The log is held by raw pointer and set before the node is handed out, so every logged call
    // finds it. It has to outlive those calls.
    static LoggingNode* create(const std::string& name, std::vector<std::string>* log) {
        LoggingNode* node = new LoggingNode();
        node->setName(name);
        node->log_ = log;
        return autoreleaseIfInitialised(node, node->init());
    }
    // This and the overrides below log before calling the base. The base passes the call on to the
    // children, so a parent's entry comes before its children's.
    void onEnter() override {
        log_->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + ".cleanup");
        Node::cleanup();
    }
    // Only logs and issues no render commands, so a test can visit the node just to learn the
    // order.
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(getName() + ".draw"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Reads the list as it stands without sorting it, so callers run sortAllChildren() first when they
// want z order.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

class NodeTest : public ::testing::Test {
protected:
    EngineHarness harness_;
};

TEST_F(NodeTest, EqualZOrdersKeepInsertionOrderAndReorderingMovesBehindEquals) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    parent->sortAllChildren();
    // Ascending z gives d (-1), then b and e (0), then a and c (1), with equals in the order they
    // were added.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Setting the same z again still counts as the latest arrival among equals.
    parent->getChildByName("b")->setLocalZOrder(0);
    parent->getChildByName("a")->setLocalZOrder(1);
    parent->sortAllChildren();
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "e", "b", "c", "a"}));

    // Many equal children: stable, not just for small counts where sorts happen to be stable.
    Node* many = Node::create();
    // The z values cycle through 0, 1 and 2, so equal nodes are never added next to each other: z
    // 0 gets 0, 3, 6 and so on up to 99. The name records the insertion index.
    for (int i = 0; i < 100; ++i) {
        many->addChild(named(std::to_string(i)), i % 3);
    }
    many->sortAllChildren();
    // No child has z -1, so the first child is not compared with anything.
    int previousZ = -1;
    int previousIndex = -1;
    for (Node* child : many->getChildren()) {
        int index = std::stoi(child->getName());
        if (child->getLocalZOrder() == previousZ) {
            EXPECT_GT(index, previousIndex);
        }
        previousZ = child->getLocalZOrder();
        previousIndex = index;
    }
}

TEST_F(NodeTest, DrawingVisitsNegativeZFirstThenTheNodeThenTheRest) {
    std::vector<std::string> log;
    LoggingNode* parent = LoggingNode::create("p", &log);
    parent->addChild(LoggingNode::create("plus2", &log), 2);
    parent->addChild(LoggingNode::create("minus1", &log), -1);
    parent->addChild(LoggingNode::create("zero", &log), 0);
    parent->addChild(LoggingNode::create("minus5", &log), -5);
    Node* hidden = LoggingNode::create("hidden", &log);
    hidden->setVisible(false);
    // Hiding a node drops its whole subtree, so neither this child nor its parent may appear in
    // the log.
    hidden->addChild(LoggingNode::create("underHidden", &log));
    parent->addChild(hidden, 1);
    Renderer& renderer = Director::getInstance().getRenderer();
    // Visits the tree directly, without a running scene or an explicit sort. The children were
    // added out of order, so the visit itself has to bring them into z order.
    parent->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(log, (std::vector<std::string>{"minus5.draw", "minus1.draw", "p.draw", "zero.draw",
                                             "plus2.draw"}));
}

// One node set-up and one point to send through it. The expected value is worked out by hand, so
// it does not repeat the arithmetic under test.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local;     // a point in the node's space
    Vec2 expected;  // where it lands in the parent's space, worked out by hand
};

TEST_F(NodeTest, NodeToParentTransformComposesAnchorScaleAndRotation) {
    // The steps are: subtract the anchor in points, scale, rotate clockwise, add the position. For
    // "scale about the anchor", (0, 0) less (10, 5) is (-10, -5), scaled to (-20, -15), then moved
    // to (80, 85). In "scale then rotate", (1, 0) becomes (2, 0) and then (0, -2); rotating first
    // would give (0, -1), so the case pins the order.
    const TransformCase cases[] = {
        {"origin anchor", {10, 20}, {0, 0}, false, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}},
        {"centre anchor puts the centre at the position",
         {10, 20},
         {0.5f, 0.5f},
         false,
         {100, 50},
         1,
         1,
         0,
         {50, 25},
         {10, 20}},
        {"centre anchor, corner",
         {10, 20},
         {0.5f, 0.5f},
         false,
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {-40, -5}},
        {"ignore anchor: position is the corner",
         {10, 20},
         {0.5f, 0.5f},
         true,
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {10, 20}},
        {"scale about the anchor",
         {100, 100},
         {0.5f, 0.5f},
         false,
         {20, 10},
         2,
         3,
         0,
         {0, 0},
         {80, 85}},
        {"ignore anchor with scale keeps the corner",
         {100, 100},
         {0.5f, 0.5f},
         true,
         {20, 10},
         2,
         3,
         0,
         {0, 0},
         {100, 100}},
        {"rotation is clockwise", {0, 0}, {0, 0}, false, {10, 10}, 1, 1, 90, {10, 0}, {0, -10}},
        {"rotation about the centre",
         {50, 50},
         {0.5f, 0.5f},
         false,
         {20, 20},
         1,
         1,
         90,
         {20, 10},
         {50, 40}},
        {"scale then rotate", {0, 0}, {0, 0}, false, {10, 10}, 2, 1, 90, {1, 0}, {0, -2}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Vec2 got = node->getNodeToParentTransform().apply(c.local);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
        // Sends the result back through the inverse, with a wider tolerance because rounding from
        // both directions adds up. The inverse exists because no case uses a zero scale.
        Vec2 back = node->getParentToNodeTransform().apply(got);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, WorldTransformsChainThroughParentsBothWays) {
    Node* root = Node::create();
    root->setPosition(100, 0);
    root->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    root->addChild(child);
    // child's (10, 5): 5 right of its centre, which turns to 5 below, i.e. (10, 5) in root;
    // root doubles it and moves it 100 right.
    Vec2 world = child->convertToWorldSpace({10, 5});
    EXPECT_NEAR(world.x, 120.f, 1e-4f);
    EXPECT_NEAR(world.y, 10.f, 1e-4f);
    Vec2 local = child->convertToNodeSpace({120.f, 10.f});
    EXPECT_NEAR(local.x, 10.f, 1e-4f);
    EXPECT_NEAR(local.y, 5.f, 1e-4f);
    // The AR variant measures from the anchor rather than the corner: (10, 5) less the anchor at
    // (5, 5) leaves (5, 0).
    Vec2 ar = child->convertToNodeSpaceAR({120.f, 10.f});
    EXPECT_NEAR(ar.x, 5.f, 1e-4f);
    EXPECT_NEAR(ar.y, 0.f, 1e-4f);

    // The box is in the parent's space, so root's scale of 2 does not widen it. A 10 by 10 square
    // centred on (10, 10) starts at (5, 5), and a quarter turn leaves its box unchanged.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 5.f, 1e-4f);
    EXPECT_NEAR(box.origin.y, 5.f, 1e-4f);
    EXPECT_NEAR(box.size.width, 10.f, 1e-4f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    grandchild->setOpacity(128);

    root->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // cascading is off by default

    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);  // child does not cascade further

    child->setCascadeOpacityEnabled(true);
    // Integer division: 16384 / 255 gives 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128 * 128 / 255);

    // A child added later picks up the cascade at once.
    Node* late = Node::create();
    late->setOpacity(200);
    child->addChild(late);
    // The factor is child's displayed opacity of 128, not its own 255, so 25600 / 255 gives 100.
    EXPECT_EQ(late->getDisplayedOpacity(), 200 * 128 / 255);

    // Turning the cascade off must restore the descendants at once. Child returns to 255, and
    // grandchild, still under child's cascade, to 128 * 255 / 255 = 128.
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);

    root->setCascadeColorEnabled(true);
    root->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    // Each channel is multiplied on its own: 128 * 255 / 255, 255 * 128 / 255 and 255 * 0 / 255.
    // Child's own colour stays as it was set.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 0}));
    EXPECT_EQ(child->getColor(), (Color3B{128, 255, 255}));
}

TEST_F(NodeTest, ChildrenByTagAndNameAndRemovalWithOrWithoutCleanup) {
    Scene* scene = Scene::create();
    harness_.runScene(scene);
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 0, 7);
    scene->addChild(b, 0, "bee");
    EXPECT_EQ(scene->getChildByTag(7), a);
    EXPECT_EQ(scene->getChildByName("bee"), b);
    EXPECT_EQ(scene->getChildByTag(8), nullptr);
    EXPECT_EQ(scene->getChildByName("nobody"), nullptr);

    int aFired = 0, bFired = 0;
    a->schedule([&](float) { ++aFired; }, "tick");
    b->schedule([&](float) { ++bFired; }, "tick");
    harness_.step();
    EXPECT_EQ(aFired, 1);

    // Both nodes are used after leaving the scene and across later frames, so the test needs
    // references of its own.
    a->retain();
    b->retain();
    scene->removeChildByTag(7, true);        // cleanup: its timer is gone for good
    scene->removeChildByName("bee", false);  // no cleanup: the timer waits, paused
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_TRUE(b->isScheduled("tick"));
    harness_.step(3);
    // Still the one tick from before the removal, although three frames have passed.
    EXPECT_EQ(bFired, 1);

    scene->addChild(b);  // back in a running scene: resumes
    harness_.step(2);
    EXPECT_EQ(bFired, 3);
    a->release();
    b->release();
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeInOrder) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    harness_.runScene(scene);
    LoggingNode* parent = LoggingNode::create("p", &log);
    // Added before the parent is in a running scene, so nothing is logged until the whole subtree
    // enters together.
    parent->addChild(LoggingNode::create("c", &log));
    scene->addChild(parent);
    // Each phase covers the whole subtree before the next begins: c has entered before p gets its
    // finish call. Removal below follows the same pattern, with cleanup last.
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.finish", "c.finish"}));
    EXPECT_TRUE(parent->getChildByName("c")->isRunning());
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"p.exitStart", "c.exitStart", "p.exit", "c.exit",
                                             "p.cleanup", "c.cleanup"}));
}

TEST_F(NodeTest, PauseHoldsTimersUntilResume) {
    Scene* scene = Scene::create();
    harness_.runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "t");
    harness_.step(3);  // 0.05 s
    node->pause();
    // A full second, ten times the interval, so a timer that kept counting while paused would have
    // fired.
    harness_.step(60);
    EXPECT_EQ(fired, 0);
    node->resume();
    harness_.step(3);
    // The 0.05 s gathered before the pause still counts: three more frames complete the 0.1 s, and
    // the timer fires once.
    EXPECT_EQ(fired, 1);
}

// A node that removes a sibling while it is being drawn.
class RemovingNode : public Node {
public:
    static RemovingNode* create() {
        RemovingNode* node = new RemovingNode();
        return autoreleaseIfInitialised(node, node->init());
    }
    Node* victim = nullptr;
    void draw(Renderer&, const AffineTransform&) override {
        // Cleared after use, so later frames do not ask for the removal again through a pointer
        // that may be stale.
        if (victim) {
            victim->removeFromParent();
            victim = nullptr;
        }
    }
};

TEST_F(NodeTest, RemovalDuringDrawingWaitsUntilTheFrameIsDrawn) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    harness_.runScene(scene);
    RemovingNode* remover = RemovingNode::create();
    LoggingNode* victim = LoggingNode::create("victim", &log);
    // The lower z makes the remover draw first, so the removal is requested while the victim is
    // still waiting for its turn.
    scene->addChild(remover, 0);
    scene->addChild(victim, 1);
    remover->victim = victim;
    // Keeps the victim alive past the frame that removes it, so that its parent can be checked
    // afterwards.
    victim->retain();
    // Drops the entries from entering the scene, leaving only what the next frame adds.
    log.clear();
    harness_.step();
    // It was still drawn in this frame (the sibling list did not change under the visit),
    // and left the scene only after the frame was drawn.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "victim.draw");
    EXPECT_EQ(log.back(), "victim.cleanup");
    EXPECT_EQ(victim->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    victim->release();
}

TEST_F(NodeTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    long before = Ref::liveCount();
    Node::create();
    Node* kept = Node::create();
    kept->retain();
    // Both objects are still alive, including the one nobody kept, because the pool is emptied
    // only when the frame ends.
    EXPECT_EQ(Ref::liveCount(), before + 2);
    harness_.step();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    // The pool has given up its reference, leaving the one from retain(); the release below
    // therefore destroys the node at once, without another frame.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(NodeTest, LayersAndScenesCoverTheDesignAreaAndLayerColorDrawsOneQuad) {
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), (Size{1280, 720}));
    LayerColor* layer = LayerColor::create(Color4B{10, 20, 30, 128}, 100, 50);
    layer->setPosition(5, 6);
    scene->addChild(layer);
    harness_.runScene(scene);
    // Running the scene is enough to have a frame to inspect, and the plain scene adds no draw
    // call of its own.
    ASSERT_EQ(harness_.drawCalls().size(), 1u);
    const auto& call = harness_.drawCalls()[0];
    ASSERT_EQ(call.quads.size(), 1u);
    // The position is the layer's lower left corner, not its centre, so the opposite corner is (5
    // + 100, 6 + 50).
    EXPECT_EQ(call.quads[0].bl.position, (Vec2{5, 6}));
    EXPECT_EQ(call.quads[0].tr.position, (Vec2{105, 56}));
    // The colour reaches the vertex as given: the alpha of 128 has not been multiplied into the
    // other channels.
    EXPECT_EQ(call.quads[0].bl.color, (Color4B{10, 20, 30, 128}));
}

}  // namespace
}  // namespace engine

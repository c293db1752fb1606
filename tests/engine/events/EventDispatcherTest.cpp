// Index of this file:
//   Order of scene-graph listeners
//   Swallowing and claimed touches
//   Changes during dispatch
//   Paused listeners
//   Custom events

#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/DrawOrderProvider.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// What the listeners heard, as "name:phase" entries joined by spaces.
class Log {
public:
    void add(const std::string& entry) { entries_.push_back(entry); }
    // Returns the entries so far and starts again.
    std::string take() {
        // Emptying the list after each look lets a test check one gesture phase at a time.
        std::string joined;
        for (const std::string& e : entries_) {
            joined += (joined.empty() ? "" : " ") + e;
        }
        entries_.clear();
        return joined;
    }

private:
    std::vector<std::string> entries_;
};

// Builds a listener that logs each phase under its name. `claim` is what onTouchBegan returns, so
// it decides whether the later phases arrive; `swallow` decides whether a claimed touch is kept
// from the listeners behind. The log is captured by reference and must outlive the listener, while
// the name is copied.
EventListenerTouchOneByOne* makeProbe(const std::string& name, Log& log, bool claim, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.add(name + ":began");
        return claim;
    };
    listener->onTouchMoved = [&log, name](Touch*, Event*) { log.add(name + ":moved"); };
    listener->onTouchEnded = [&log, name](Touch*, Event*) { log.add(name + ":ended"); };
    listener->onTouchCancelled = [&log, name](Touch*, Event*) { log.add(name + ":cancelled"); };
    return listener;
}

// "a b" -> "a:began b:began".
std::string offers(const std::string& names) {
    std::string out;
    size_t start = 0;
    while (start < names.size()) {
        // For the last name find returns npos, which min turns into the string's length. With "a
        // b" the first round takes [0, 1) and moves start to 2, the second takes [2, 3) and moves
        // start to 4, which ends the loop.
        size_t end = std::min(names.find(' ', start), names.size());
        out += (out.empty() ? "" : " ") + names.substr(start, end - start) + ":began";
        start = end + 1;
    }
    return out;
}

EventDispatcher& dispatcher() {
    return *Director::getInstance().getEventDispatcher();
}

// A running scene on a 1280 × 720 view whose design points equal its pixels.
class TouchDispatch : public ::testing::Test {
protected:
    // The scene is running before a test adds nodes, so their listeners are not paused from the
    // start.
    void SetUp() override {
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // By default the listener claims the touch but lets the ones behind it hear it too. Tests
    // about order pass claim = false, so that every listener gets its offer.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true,
                                       bool swallow = false) {
        auto* listener = makeProbe(name, log_, claim, swallow);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EngineHarness harness_;
    Scene* scene_ = nullptr;
    Log log_;
    const Vec2 kPoint{100.f, 100.f};
};

// [SECTION] Order of scene-graph listeners

struct NodeDef {
    const char* name;
    // The nodes are created in list order and the parent is looked up among those already made, so
    // a parent must stand before its children.
    int parent;  // index of an earlier node, or -1 for the scene
    int z;
    bool reorderAfterwards = false;  // set the same z again once every node is added
};

struct OrderCase {
    const char* title;
    std::vector<NodeDef> nodes;
    // Offer order worked out from the drawing order: the scene "S" draws after its
    // negative-z children and before the rest; the last drawn hears first.
    const char* expected;
};

// Lets the test framework print a failing case by its title.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) {
    return os << c.title;
}

class SceneGraphOrder : public TouchDispatch, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SceneGraphOrder, LastDrawnHearsFirst) {
    const OrderCase& c = GetParam();
    std::vector<Node*> nodes;
    for (const NodeDef& def : c.nodes) {
        Node* parent = def.parent < 0 ? scene_ : nodes[static_cast<size_t>(def.parent)];
        nodes.push_back(addNode(parent, def.z));
    }
    // This is a second pass because the order among equal z values can only change once all
    // siblings exist. With a and b both at 0, setting a's z again puts it after b, so a draws last
    // and hears first.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (c.nodes[i].reorderAfterwards) {
            nodes[i]->setLocalZOrder(c.nodes[i].z);
        }
    }
    // Registration order deliberately differs from the drawing order.
    for (size_t i = nodes.size(); i-- > 0;) {
        // No probe claims the touch, so swallowing never takes effect and the log shows the
        // complete order of offers.
        auto* listener = makeProbe(c.nodes[i].name, log_, false, true);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, nodes[i]);
    }
    dispatcher().addEventListenerWithSceneGraphPriority(makeProbe("S", log_, false, true), scene_);

    harness_.press(kPoint);
    EXPECT_EQ(log_.take(), offers(c.expected));
}

// The expected strings are the drawing order read backwards. In the negative subtree case a has z
// -1 and draws before the scene, with its child x directly over it, then come S and b: drawn a, x,
// S, b and offered b, S, x, a. The 5 of x ranks it only among the children of a.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneGraphOrder,
    ::testing::Values(
        OrderCase{"later sibling first", {{"a", -1, 0}, {"b", -1, 0}}, "b a S"},
        OrderCase{"higher z first", {{"a", -1, 2}, {"b", -1, 1}}, "a b S"},
        OrderCase{"child above its parent", {{"p", -1, 0}, {"c", 0, 0}}, "c p S"},
        OrderCase{"negative-z child below its parent", {{"p", -1, 0}, {"c", 0, -1}}, "p c S"},
        OrderCase{"later sibling above earlier subtree",
                  {{"p1", -1, 0}, {"c1", 0, 0}, {"p2", -1, 0}},
                  "p2 c1 p1 S"},
        OrderCase{"parent z lifts its subtree",
                  {{"p1", -1, 1}, {"c1", 0, 0}, {"p2", -1, 0}},
                  "c1 p1 p2 S"},
        OrderCase{"negative subtree below the scene",
                  {{"a", -1, -1}, {"x", 0, 5}, {"b", -1, 0}},
                  "b S x a"},
        OrderCase{
            "reordering counts as a new arrival", {{"a", -1, 0, true}, {"b", -1, 0}}, "a b S"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        // Test names may hold only letters, digits and underscores, so "higher z first" becomes
        // "higher_z_first". Titles must therefore still differ after this replacement.
        std::string name = info.param.title;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// Listeners with a negative fixed priority hear before the scene graph and those with a positive
// one after it, each group from the lowest number up. The registrations are mixed on purpose: F+3
// comes first here and is heard last, while the equal F-1a and F-1b keep the order in which they
// were added.
TEST_F(TouchDispatch, FixedPrioritiesSurroundTheSceneGraphAndTiesKeepRegistrationOrder) {
    Node* a = addNode(scene_, 0);
    Node* b = addNode(scene_, 0);
    auto fixed = [this](const char* name, int priority) {
        dispatcher().addEventListenerWithFixedPriority(makeProbe(name, log_, false, false),
                                                       priority);
    };
    fixed("F+3", 3);
    listen(a, "a", false);
    fixed("F-1a", -1);
    fixed("F+1", 1);
    fixed("F-5", -5);
    listen(b, "b", false);
    fixed("F-1b", -1);
    listen(b, "b2", false);  // a second listener of b comes after b's first

    harness_.press(kPoint);
    EXPECT_EQ(log_.take(),
              "F-5:began F-1a:began F-1b:began b:began b2:began a:began F+1:began F+3:began");
}

TEST_F(TouchDispatch, FixedPriorityZeroIsRefused) {
    auto* listener = makeProbe("zero", log_, true, false);
    // Zero lies where the scene-graph listeners have their place, between the negative and
    // positive fixed priorities, so it is not accepted as a fixed priority and the listener stays
    // unregistered.
    dispatcher().addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    harness_.press(kPoint);
    EXPECT_EQ(log_.take(), "");
}

// [SECTION] Swallowing and claimed touches

TEST_F(TouchDispatch, SwallowingAndClaimingDecideWhoHearsEachPhase) {
    // The bottom listener claims and swallows in each case, so the rows differ only in what the
    // top one does. The last row shows that swallowing needs a claim: a listener that declines
    // lets the touch pass even with the swallow flag set.
    struct Case {
        const char* title;
        bool topClaims;
        bool topSwallows;
        const char* began;
        const char* moved;
        const char* ended;
    } cases[] = {
        {"claimed and swallowed", true, true, "top:began", "top:moved", "top:ended"},
        {"claimed, not swallowed", true, false, "top:began bottom:began", "top:moved bottom:moved",
         "top:ended bottom:ended"},
        {"declined by a swallowing listener", false, true, "top:began bottom:began", "bottom:moved",
         "bottom:ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Node* bottom = addNode(scene_, 0);
        // Added later at the same z, so it draws above the bottom node and is offered the touch
        // first.
        Node* top = addNode(scene_, 0);
        auto* bottomListener = listen(bottom, "bottom", true, true);
        auto* topListener = listen(top, "top", c.topClaims, c.topSwallows);

        harness_.press(kPoint);
        EXPECT_EQ(log_.take(), c.began);
        // The claimed list holds the touch from the accepted began until its end, whether or not
        // the touch is swallowed.
        EXPECT_EQ(topListener->getClaimedTouches().size(), c.topClaims ? 1u : 0u);
        harness_.move(kPoint + Vec2{5.f, 0.f});
        EXPECT_EQ(log_.take(), c.moved);
        harness_.release(kPoint + Vec2{5.f, 0.f});
        EXPECT_EQ(log_.take(), c.ended);
        EXPECT_TRUE(topListener->getClaimedTouches().empty());
        EXPECT_TRUE(bottomListener->getClaimedTouches().empty());
        // Takes this round's nodes out of the scene, so that their listeners do not hear the next
        // case's touch.
        scene_->removeAllChildren();
    }
}

TEST_F(TouchDispatch, EachFingerGoesOnlyToTheListenerThatClaimedIt) {
    Node* right = addNode(scene_, 0);
    Node* left = addNode(scene_, 0);
    auto* leftListener = listen(left, "left", true, true);
    auto* rightListener = listen(right, "right", true, true);
    // Replaces the probe's own handler: left now claims only touches in the left half of the
    // 1280-point view. It was added last and so is asked first; the touch at x = 900 is declined
    // and goes on to right.
    leftListener->onTouchBegan = [this](Touch* touch, Event*) {
        log_.add("left:began");
        return touch->getLocation().x < 640.f;
    };

    harness_.press({100.f, 100.f}, 1);
    EXPECT_EQ(log_.take(), "left:began");
    harness_.press({900.f, 100.f}, 2);
    EXPECT_EQ(log_.take(), "left:began right:began");
    harness_.move({110.f, 100.f}, 1);
    EXPECT_EQ(log_.take(), "left:moved");
    harness_.move({910.f, 100.f}, 2);
    EXPECT_EQ(log_.take(), "right:moved");
    harness_.release({910.f, 100.f}, 2);
    EXPECT_EQ(log_.take(), "right:ended");
    // Releasing finger 2 must not disturb finger 1, which is still down and still belongs to left.
    ASSERT_EQ(leftListener->getClaimedTouches().size(), 1u);
    EXPECT_EQ(leftListener->getClaimedTouches()[0]->getId(), 1);
    EXPECT_TRUE(rightListener->getClaimedTouches().empty());
    harness_.release({110.f, 100.f}, 1);
    EXPECT_EQ(log_.take(), "left:ended");
}

TEST_F(TouchDispatch, ATouchThatEndsWhileItsClaimerIsPausedLeavesTheClaimedList) {
    Node* node = addNode(scene_, 0);
    auto* listener = listen(node, "n", true, true);
    harness_.press(kPoint);
    ASSERT_EQ(listener->getClaimedTouches().size(), 1u);
    // Pausing after the claim silences the listener, so the release is not logged, yet the
    // dispatcher must still take the touch off its list.
    node->pause();
    harness_.release(kPoint);
    EXPECT_EQ(log_.take(), "n:began");
    // The finger is gone; a stale entry could match a later touch at the same address.
    EXPECT_TRUE(listener->getClaimedTouches().empty());
}

// The way a button hands a dragged touch to the scroll view under it: from inside its own
// moved handler, it writes both claimed lists and replays the gesture to the new owner.
TEST_F(TouchDispatch, AClaimedTouchMovedBetweenListenersFollowsItsNewOwner) {
    Node* scroll = addNode(scene_, 0);
    Node* button = addNode(scroll, 0);
    auto* scrollListener = listen(scroll, "scroll", true, false);
    auto* buttonListener = listen(button, "button", true, true);
    std::vector<std::pair<Vec2, Vec2>> scrollMoves;  // (previous, current) seen by the scroll
    scrollListener->onTouchMoved = [&](Touch* touch, Event*) {
        log_.add("scroll:moved");
        scrollMoves.emplace_back(touch->getPreviousLocation(), touch->getLocation());
    };
    buttonListener->onTouchMoved = [&](Touch* touch, Event*) {
        log_.add("button:moved");
        // The start is x = 100: the move to 130 is 30 points away and stays with the button, the
        // move to 170 is 70 points away and is handed over.
        if (touch->getLocation().distance(touch->getStartLocation()) <= 60.f) {
            return;
        }
        // Copied before the touch is rewritten, because each setTouchInfo call below changes the
        // previous and current locations.
        const Vec2 previous = touch->getPreviousLocation();
        const Vec2 current = touch->getLocation();
        const Vec2 start = touch->getStartLocation();
        // Each call makes the current location the previous one. After two calls both are the
        // start, so the scroll's began handler sees a touch that has not moved yet.
        touch->setTouchInfo(touch->getId(), start.x, start.y);
        touch->setTouchInfo(touch->getId(), start.x, start.y);
        // Called directly, as the dispatcher offered this touch only when it was pressed and the
        // button swallowed it then.
        ASSERT_TRUE(scrollListener->onTouchBegan(touch, nullptr));
        buttonListener->onTouchCancelled(touch, nullptr);
        // It has to be a reference: the dispatcher goes by this very list when it delivers later
        // phases, so changing a copy would leave the button as owner.
        auto& from = buttonListener->getClaimedTouches();
        from.erase(std::find(from.begin(), from.end(), touch));
        scrollListener->getClaimedTouches().push_back(touch);
        // Replays the path in two steps, from 100 to 130 and then from 130 to 170, so the new
        // owner sees the whole distance without a gap.
        touch->setTouchInfo(touch->getId(), previous.x, previous.y);
        scrollListener->onTouchMoved(touch, nullptr);
        touch->setTouchInfo(touch->getId(), current.x, current.y);
        scrollListener->onTouchMoved(touch, nullptr);
    };

    harness_.press({100.f, 100.f});
    EXPECT_EQ(log_.take(), "button:began");  // the button swallows it
    harness_.move({130.f, 100.f});
    EXPECT_EQ(log_.take(), "button:moved");
    harness_.move({170.f, 100.f});
    // The scroll hears the replay only; the swallowing button still stops the dispatch.
    EXPECT_EQ(log_.take(), "button:moved scroll:began button:cancelled scroll:moved scroll:moved");
    ASSERT_EQ(scrollMoves.size(), 2u);
    EXPECT_EQ(scrollMoves[0], std::make_pair(Vec2{100.f, 100.f}, Vec2{130.f, 100.f}));
    EXPECT_EQ(scrollMoves[1], std::make_pair(Vec2{130.f, 100.f}, Vec2{170.f, 100.f}));
    // Now only the scroll's list holds the touch, so the ordinary dispatch reaches it without the
    // button taking part.
    harness_.move({200.f, 100.f});
    EXPECT_EQ(log_.take(), "scroll:moved");
    harness_.release({200.f, 100.f});
    EXPECT_EQ(log_.take(), "scroll:ended");
    EXPECT_TRUE(scrollListener->getClaimedTouches().empty());
}

// [SECTION] Changes during dispatch

TEST_F(TouchDispatch, AListenerRemovedByAnotherCallbackHearsNothingMore) {
    Node* bottom = addNode(scene_, 0);
    Node* top = addNode(scene_, 0);
    auto* bottomListener = listen(bottom, "bottom", true, false);
    auto* topListener = listen(top, "top", true, false);
    topListener->onTouchBegan = [&](Touch*, Event*) {
        log_.add("top:began");
        // Bottom is next in line for this same touch, and top does not swallow, so only the
        // removal can keep it silent. Having claimed nothing, it does not hear the release either.
        dispatcher().removeEventListener(bottomListener);
        return true;
    };
    harness_.press(kPoint);
    EXPECT_EQ(log_.take(), "top:began");
    EXPECT_FALSE(bottomListener->isRegistered());
    harness_.release(kPoint);
    EXPECT_EQ(log_.take(), "top:ended");
}

// Reports through an outside flag when it is destroyed. Captured in a listener's function, it
// shows how long that function lives.
struct Sentinel {
    explicit Sentinel(bool* destroyed) : destroyed_(destroyed) {}
    ~Sentinel() { *destroyed_ = true; }
    bool* destroyed_;
};

TEST_F(TouchDispatch, AListenerRemovingItselfStaysAliveUntilTheDispatchEnds) {
    Node* below = addNode(scene_, 0);
    Node* self = addNode(scene_, 0);
    listen(below, "below", false, false);
    bool destroyed = false;
    auto sentinel = std::make_shared<Sentinel>(&destroyed);
    auto* listener = EventListenerTouchOneByOne::create();
    // The capture is by value, so the function shares ownership of the sentinel. Once the test
    // gives up its own share, the flag turns true only when the function is destroyed.
    listener->onTouchBegan = [this, listener, sentinel, &destroyed](Touch*, Event*) {
        dispatcher().removeEventListener(listener);
        // Still running inside the listener's own function: it must not be gone yet.
        EXPECT_FALSE(destroyed);
        log_.add("self:began");
        return true;
    };
    listener->onTouchMoved = [this](Touch*, Event*) { log_.add("self:moved"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, self);
    // Without this the test's own share would keep the sentinel alive, and the flag would stay
    // false even after the listener was gone.
    sentinel.reset();
    AutoreleasePool::getInstance().clear();  // the dispatcher holds the only reference now

    harness_.press(kPoint);
    // Below still gets its offer after self has removed itself, so a removal does not cut the
    // running dispatch short.
    EXPECT_EQ(log_.take(), "self:began below:began");
    EXPECT_TRUE(destroyed);
    // Self returned true from its began handler, but as it was already removed, the claim gives it
    // no further phases.
    harness_.move(kPoint + Vec2{1.f, 1.f});
    EXPECT_EQ(log_.take(), "");
}

TEST_F(TouchDispatch, AListenerAddedDuringDispatchHearsFromTheNextTouchOn) {
    Node* host = addNode(scene_, 0);
    // With z = 1 it draws above host, so it would be asked first if it had a listener from the
    // start.
    Node* late = addNode(scene_, 1);
    auto* hostListener = listen(host, "host", false, false);
    hostListener->onTouchBegan = [&](Touch*, Event*) {
        log_.add("host:began");
        // Host hears both presses, and this check keeps the second one from registering late
        // again.
        if (dispatcher().getSceneGraphPriorityOneByOneListener(late) == nullptr) {
            listen(late, "late", false, false);
        }
        return false;
    };
    harness_.press(kPoint, 1);
    EXPECT_EQ(log_.take(), "host:began");
    EXPECT_NE(dispatcher().getSceneGraphPriorityOneByOneListener(late), nullptr);
    harness_.press(kPoint, 2);
    // From the second touch on, the new listener takes the place its drawing order gives it, ahead
    // of host.
    EXPECT_EQ(log_.take(), "late:began host:began");
}

TEST_F(TouchDispatch, ANodeRemovedMidDispatchLosesTheTouch) {
    for (bool keepNode : {true, false}) {
        SCOPED_TRACE(keepNode ? "node kept alive" : "node freed");
        Node* bottom = addNode(scene_, 0);
        Node* top = addNode(scene_, 0);
        listen(bottom, "bottom", true, false);
        auto* topListener = listen(top, "top", true, false);
        if (keepNode) {
            // This extra reference keeps the node alive after its removal. In the other round
            // nothing here holds it, so the dispatcher must cope with a node that goes away in the
            // middle of a touch.
            bottom->retain();
        }
        topListener->onTouchBegan = [&](Touch*, Event*) {
            log_.add("top:began");
            // Bottom is still waiting for its offer of this touch, and leaving the scene is enough
            // to lose it, although its listener was not removed by hand.
            bottom->removeFromParent();
            return true;
        };
        harness_.press(kPoint);
        EXPECT_EQ(log_.take(), "top:began");
        harness_.release(kPoint);
        EXPECT_EQ(log_.take(), "top:ended");
        if (keepNode) {
            // Back in the scene, its listener is resumed by onEnter.
            scene_->addChild(bottom, -1);
            // The scene holds the node again, so the reference taken above can be given back.
            bottom->release();
            // The earlier handler would take bottom out of the scene once more. This one only
            // declines, so the touch reaches bottom.
            topListener->onTouchBegan = [&](Touch*, Event*) { return false; };
            harness_.press(kPoint);
            EXPECT_EQ(log_.take(), "bottom:began");
            harness_.release(kPoint);
            // Discards the entry for the release, so the next round starts with an empty log.
            log_.take();
        }
        scene_->removeAllChildren();
    }
}

// A root that also draws a scene that is not its child, above its own content, the way a
// transition draws its two scenes.
class SceneWithOverlay : public Scene, public DrawOrderProvider {
public:
    // The overlay is kept as a plain pointer without a reference, so the caller must keep it alive
    // as long as this scene may be asked for its drawing order.
    static SceneWithOverlay* create(Scene* overlay) {
        auto* scene = new SceneWithOverlay();
        scene->overlay_ = overlay;
        return autoreleaseIfInitialised(scene, scene->init());
    }
    // Nodes are appended in the order they are drawn, and touches are offered from the end of that
    // list. The overlay goes in second and so hears before this scene's own nodes.
    void appendDrawOrder(std::vector<Node*>& out) override {
        EventDispatcher::appendDefaultDrawOrder(this, out);
        EventDispatcher::appendDrawOrder(overlay_, out);
    }

private:
    Scene* overlay_ = nullptr;
};

TEST_F(TouchDispatch, ADrawOrderProviderPutsTheScenesItDrawsInTouchOrder) {
    Scene* overlay = Scene::create();
    overlay->retain();
    SceneWithOverlay* root = SceneWithOverlay::create(overlay);
    harness_.runScene(root);
    // The overlay is nobody's child, so the root does not enter it. It has to be entered by hand,
    // or its nodes would not be running and their listeners would stay silent.
    overlay->onEnter();
    Node* over = addNode(overlay, 0);
    // Even z = 5 does not lift this node over the overlay's node at 0, because z only ranks nodes
    // inside their own scene.
    Node* under = addNode(root, 5);
    listen(under, "under", false, false);
    listen(over, "over", false, false);
    harness_.press(kPoint);
    EXPECT_EQ(log_.take(), "over:began under:began");
    // Undoes the manual onEnter before the reference is given back.
    overlay->onExit();
    overlay->release();
}

// [SECTION] Paused listeners

TEST_F(TouchDispatch, ListenersOfNodesOutsideTheRunningSceneOrPausedHearNothing) {
    Node* loose = Node::create();
    loose->retain();
    // A listener may be registered for a node that is in no scene. It starts paused and wakes when
    // the node enters the running scene.
    auto* looseListener = listen(loose, "loose", false, false);
    EXPECT_TRUE(looseListener->isPaused());
    harness_.press(kPoint, 1);
    EXPECT_EQ(log_.take(), "");
    scene_->addChild(loose);
    EXPECT_FALSE(looseListener->isPaused());
    // The earlier press was not released, so each press in this test uses a new finger number and
    // counts as a new touch.
    harness_.press(kPoint, 2);
    EXPECT_EQ(log_.take(), "loose:began");

    loose->pause();
    harness_.press(kPoint, 3);
    EXPECT_EQ(log_.take(), "");
    loose->resume();
    harness_.press(kPoint, 4);
    EXPECT_EQ(log_.take(), "loose:began");
    loose->release();

    // A scene that is not running: even a forced resume does not let its nodes hear.
    Scene* other = Scene::create();
    other->retain();
    Node* elsewhere = addNode(other, 0);
    listen(elsewhere, "elsewhere", false, false);
    // Resuming lifts the pause only. The node is still not part of what the running scene draws,
    // so it has no place in the touch order, and the next press reaches loose alone.
    dispatcher().resumeEventListenersForTarget(elsewhere);
    harness_.press(kPoint, 5);
    EXPECT_EQ(log_.take(), "loose:began");
    other->release();
}

TEST_F(TouchDispatch, RecursivePauseAndRemovalReachTheWholeSubtree) {
    Node* parent = addNode(scene_, 0);
    Node* child = addNode(parent, 0);
    listen(parent, "p", false, false);
    listen(child, "c", false, false);
    // The second argument extends the call to the node's descendants. Without it the child's
    // listener would still hear the touch.
    dispatcher().pauseEventListenersForTarget(parent, true);
    harness_.press(kPoint, 1);
    EXPECT_EQ(log_.take(), "");
    dispatcher().resumeEventListenersForTarget(parent, true);
    harness_.press(kPoint, 2);
    EXPECT_EQ(log_.take(), "c:began p:began");
    // Removal drops the registrations themselves, so the lists of both nodes are empty, whereas
    // pausing left them in place.
    dispatcher().removeEventListenersForTarget(parent, true);
    EXPECT_TRUE(dispatcher().getSceneGraphListeners(parent).empty());
    EXPECT_TRUE(dispatcher().getSceneGraphListeners(child).empty());
    harness_.press(kPoint, 3);
    EXPECT_EQ(log_.take(), "");
}

// [SECTION] Custom events

TEST_F(TouchDispatch, CustomEventsReachListenersOfTheirNameInOrder) {
    std::vector<std::string> heard;
    int payload = 42;
    // Makes a callback that notes its name with the number behind the user data pointer. The cast
    // works only if the sender passes the address of an int, as this test does with `payload`.
    auto record = [&heard](const char* name) {
        return [&heard, name](EventCustom* event) {
            heard.push_back(std::string(name) + "=" +
                            std::to_string(*static_cast<int*>(event->getUserData())));
        };
    };
    EventListenerCustom* first = dispatcher().addCustomEventListener("go", record("first"));
    dispatcher().addCustomEventListener("other", record("other"));
    dispatcher().addCustomEventListener("go", record("second"));
    dispatcher().addCustomEventListener("go", record("third"));
    // A listener added by event name gets fixed priority 1, so those for the same event run in the
    // order they were added.
    EXPECT_EQ(first->getFixedPriority(), 1);
    EXPECT_TRUE(first->isRegistered());
    // Added last but with priority -1, so it runs ahead of the three listeners at 1.
    auto* early = EventListenerCustom::create("go", record("early"));
    dispatcher().addEventListenerWithFixedPriority(early, -1);

    dispatcher().dispatchCustomEvent("go", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"early=42", "first=42", "second=42", "third=42"}));

    heard.clear();
    dispatcher().removeEventListener(first);
    dispatcher().dispatchCustomEvent("go", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"early=42", "second=42", "third=42"}));

    heard.clear();
    // Removal by name takes every "go" listener, including the one at priority -1, and leaves
    // "other" alone. Sending an event without listeners does nothing.
    dispatcher().removeCustomEventListeners("go");
    dispatcher().dispatchCustomEvent("go", &payload);
    dispatcher().dispatchCustomEvent("nobody", &payload);
    EXPECT_TRUE(heard.empty());
    dispatcher().dispatchCustomEvent("other", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"other=42"}));
}

TEST_F(TouchDispatch, StoppingACustomEventSparesTheListenersAfterIt) {
    std::string heard;
    dispatcher().addCustomEventListener("e", [&](EventCustom*) { heard += "a"; });
    dispatcher().addCustomEventListener("e", [&](EventCustom* event) {
        heard += "b";
        // The listener that stops the event was added second, so the first has already run and
        // only the third is skipped.
        event->stopPropagation();
    });
    dispatcher().addCustomEventListener("e", [&](EventCustom*) { heard += "c"; });
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, "ab");
}

TEST_F(TouchDispatch, ACustomListenerRemovingTheNextOneDuringDispatchSilencesIt) {
    std::string heard;
    EventListenerCustom* second = nullptr;
    // Captures `second` by reference, because the pointer is filled in only after this listener
    // has been registered.
    dispatcher().addCustomEventListener("e", [&](EventCustom*) {
        heard += "a";
        dispatcher().removeEventListener(second);
        // Registered while "e" is being sent, so it waits for the next event. The second run adds
        // another one, which waits in turn; that is why the result is "an" and not "ann".
        dispatcher().addCustomEventListener("e", [&](EventCustom*) { heard += "n"; });
    });
    second = dispatcher().addCustomEventListener("e", [&](EventCustom*) { heard += "b"; });
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, "a");
    heard.clear();
    // The first callback runs again below and must not pass on the pointer to the listener that
    // was removed.
    second = nullptr;
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, "an");
}

TEST_F(TouchDispatch, AListenerRemovedAndAddedAgainMidDispatchWaitsForTheNextEvent) {
    std::string heard;
    auto* second = EventListenerCustom::create("e", [&](EventCustom*) { heard += "b"; });
    // The test keeps its own reference, so the listener survives the moment between its removal
    // and being added again.
    second->retain();
    dispatcher().addCustomEventListener("e", [&](EventCustom*) {
        heard += "a";
        // True only in the first dispatch, where the string is just "a". In the second it is
        // already "aa", so the listener stays registered and adds its b: "aab".
        if (heard.size() == 1) {
            dispatcher().removeEventListener(second);
            dispatcher().addEventListenerWithFixedPriority(second, 1);
        }
    });
    dispatcher().addEventListenerWithFixedPriority(second, 1);
    dispatcher().dispatchCustomEvent("e");
    // Being registered again does not bring the listener back into the dispatch under way; it
    // counts as a newcomer.
    EXPECT_EQ(heard, "a");
    EXPECT_TRUE(second->isRegistered());
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(heard, "aab");
    second->release();
}

TEST_F(TouchDispatch, ADisabledDispatcherDeliversNothing) {
    std::string heard;
    dispatcher().addCustomEventListener("e", [&](EventCustom*) { heard += "a"; });
    listen(scene_, "S", true, true);
    // Switches off both kinds of delivery, so neither the custom event nor the touch gets through,
    // although both listeners are registered.
    dispatcher().setEnabled(false);
    dispatcher().dispatchCustomEvent("e");
    harness_.press(kPoint);
    EXPECT_EQ(heard, "");
    EXPECT_EQ(log_.take(), "");
    // The press went unheard, so nobody claimed that touch. Enabling the dispatcher before the
    // release does not bring it back.
    dispatcher().setEnabled(true);
    harness_.release(kPoint);
    EXPECT_EQ(log_.take(), "");  // that touch began while nobody listened
}

}  // namespace
}  // namespace engine

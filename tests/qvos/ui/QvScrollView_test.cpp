// The scroll view driven by touches through the GL view at a fixed dt: the move threshold, the
// elastic edge and its spring-back, inertia and its decay, bounds with and without bounce,
// which touches are claimed, paging with its scale effect, the callbacks, zoom requests, and
// clipping through the scissor stack.
//
// Index of this file:
//   Geometry and children
//   Dragging
//   Claiming touches
//   Callbacks, paging and zoom
//   Clipping

#include "qvos/ui/QvScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/QvScissorBox.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::testing::EngineHarness;
using Direction = QvScrollView::Direction;

constexpr float kTolerance = 1e-3f;

// A 400 × 300 view with its lower-left corner at (100, 100) of the design area, in a scene of
// its own; nothing runs until start().
struct ViewRig {
    explicit ViewRig(EngineHarness& harness, Direction direction, Size inner)
        : harness(harness), scene(engine::Scene::create()), view(QvScrollView::create({400, 300})) {
        view->setPosition(100, 100);
        view->setDirection(direction);
        view->setInnerContentSize(inner);
        view->setDidScrollCallback([this](QvScrollView*) { ++didScroll; });
        view->setDidEndCallback([this](QvScrollView*) { ++didEnd; });
        view->setDidZoomCallback([this](QvScrollView*) { ++didZoom; });
        scene->addChild(view);
    }
    void start() { harness.runScene(scene); }
    Vec2 offset() const { return view->getInnerContentOffset(); }

    // Finger down at `from`, then a move of `by` that passes the threshold and only starts the
    // drag (the content stays).
    void beginDrag(Vec2 from, Vec2 by) {
        finger = from;
        harness.press(finger);
        moveBy(by);
    }
    void moveBy(Vec2 by) {
        finger = finger + by;
        harness.move(finger);
    }
    void lift() { harness.release(finger); }

    EngineHarness& harness;
    engine::Scene* scene;
    QvScrollView* view;
    Vec2 finger;
    int didScroll = 0;
    int didEnd = 0;
    int didZoom = 0;
};

void expectVec(const Vec2& got, const Vec2& want, const std::string& what,
               float tolerance = kTolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

class QvScrollViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        QvScissorBox::destroyInstance();
        engine::Device::setDPI(0);
    }
    EngineHarness harness_;
};

// [SECTION] Geometry and children

TEST_F(QvScrollViewTest, StartsCentredAndShowsTheTopOfTallContent) {
    QvScrollView* plain = QvScrollView::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, 200.f);
    expectVec(plain->getPosition(), {540, 260}, "centred in the 1280 x 720 visible area");
    EXPECT_EQ(plain->getDirection(), Direction::BOTH);
    EXPECT_TRUE(plain->isTouchEnabled());
    EXPECT_TRUE(plain->isBounceable());
    EXPECT_TRUE(plain->isClippingToBounds());

    ViewRig rig(harness_, Direction::VERTICAL, {400, 1200});
    expectVec(rig.offset(), {0, -900}, "top of the content at the top of the view");
    expectVec(rig.view->minContainerOffset(), {0, -900}, "min offset");
    expectVec(rig.view->getMaxInset(), {80, 60}, "max inset");
    expectVec(rig.view->getMinInset(), {-80, -960}, "min inset");

    engine::Node* child = engine::Node::create();
    rig.view->addChild(child, 3, 7);
    EXPECT_EQ(child->getParent(), rig.view->getContainer());
    EXPECT_EQ(rig.view->getContainer()->getChildByTag(7), child);
    engine::Node* named = engine::Node::create();
    rig.view->addChild(named, 0, std::string("row"));
    EXPECT_EQ(rig.view->getContainer()->getChildByName("row"), named);

    // A new container replaces every child and carries the offset from then on.
    engine::Node* container = engine::Node::create();
    container->setContentSize({400, 600});
    rig.view->setContainer(container);
    EXPECT_EQ(rig.view->getContainer(), container);
    EXPECT_EQ(rig.view->getChildrenCount(), 1u);
    EXPECT_EQ(container->getParent(), rig.view);
    expectVec(container->getAnchorPoint(), {0, 0}, "container anchor");
}

TEST_F(QvScrollViewTest, ViewRectFollowsScalesOfTheViewAndItsAncestors) {
    struct Case {
        const char* name;
        Vec2 parentPosition;
        Vec2 parentScale;
        float viewScale;
        Rect expected;
    };
    const Case cases[] = {
        {"plain", {0, 0}, {1, 1}, 1.f, {100, 100, 400, 300}},
        {"parent doubled", {0, 0}, {2, 2}, 1.f, {200, 200, 800, 600}},
        {"parent mirrored in x", {1000, 0}, {-1, 1}, 1.f, {500, 100, 400, 300}},
        {"parent mirrored in y", {0, 1000}, {1, -2}, 1.f, {100, 200, 400, 600}},
        // A layer's position names the lower-left corner of its scaled box.
        {"view halved", {0, 0}, {1, 1}, 0.5f, {100, 100, 200, 150}},
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::Node::create();
        parent->setPosition(c.parentPosition);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        QvScrollView* view = QvScrollView::create({400, 300});
        view->setPosition(100, 100);
        view->setScale(c.viewScale);
        parent->addChild(view);
        const Rect got = view->getViewRect();
        EXPECT_NEAR(got.origin.x, c.expected.origin.x, kTolerance) << c.name;
        EXPECT_NEAR(got.origin.y, c.expected.origin.y, kTolerance) << c.name;
        EXPECT_NEAR(got.size.width, c.expected.size.width, kTolerance) << c.name;
        EXPECT_NEAR(got.size.height, c.expected.size.height, kTolerance) << c.name;
    }
}

// [SECTION] Dragging

// The threshold is 7/160 inch measured in frame pixels: 7 design points on a 160 dpi screen at
// scale 1, twice that at half scale or at twice the density.
TEST(QvScrollViewThreshold, ShortDragsNeverMoveAndTheCrossingMoveOnlyStartsTheDrag) {
    struct Case {
        const char* name;
        Size frame;
        int dpi;
        float step;  // first finger move, in design points
        bool crosses;
    };
    const Case cases[] = {
        {"scale 1, 160 dpi, 6.5", {1280, 720}, 160, 6.5f, false},
        {"scale 1, 160 dpi, 7.5", {1280, 720}, 160, 7.5f, true},
        {"scale 1/2, 160 dpi, 13", {640, 360}, 160, 13.f, false},
        {"scale 1/2, 160 dpi, 15", {640, 360}, 160, 15.f, true},
        {"scale 1, 320 dpi, 13", {1280, 720}, 320, 13.f, false},
        {"scale 1, 320 dpi, 15", {1280, 720}, 320, 15.f, true},
    };
    for (const Case& c : cases) {
        EngineHarness harness(c.frame, {1280, 720});
        engine::Device::setDPI(c.dpi);
        ViewRig rig(harness, Direction::VERTICAL, {400, 1200});
        rig.view->setInnerContentOffset({0, -450}, false, false);
        rig.start();

        rig.finger = {300, 250};
        harness.press(rig.finger);
        rig.moveBy({0, c.step});
        EXPECT_EQ(rig.view->isTouchMoved(), c.crosses) << c.name;
        expectVec(rig.offset(), {0, -450}, c.name);

        // 20 more points: past the threshold in every case, so this one moves the content
        // only if the first one already started the drag.
        rig.moveBy({0, 20});
        EXPECT_TRUE(rig.view->isTouchMoved()) << c.name;
        expectVec(rig.offset(), {0, c.crosses ? -430.f : -450.f}, c.name);

        rig.moveBy({0, 10});
        expectVec(rig.offset(), {0, c.crosses ? -420.f : -440.f}, c.name);
        rig.lift();
        engine::Device::setDPI(0);
    }
}

TEST_F(QvScrollViewTest, DraggingPastAnEdgeIsDampedAndSpringsBackIn015Seconds) {
    ViewRig rig(harness_, Direction::VERTICAL, {400, 1200});
    rig.start();
    ASSERT_FLOAT_EQ(rig.offset().y, -900.f);  // at the top: pulling down goes past the edge

    rig.beginDrag({300, 250}, {0, -10});
    rig.moveBy({0, -20});  // starts at the edge, so still undamped
    EXPECT_NEAR(rig.offset().y, -920.f, kTolerance);
    rig.moveBy({0, -20});  // past the edge: 0.35 of it
    EXPECT_NEAR(rig.offset().y, -927.f, kTolerance);
    rig.moveBy({0, -2});
    EXPECT_NEAR(rig.offset().y, -927.7f, kTolerance);
    const int endsBefore = rig.didEnd;
    rig.lift();
    EXPECT_EQ(rig.didEnd, endsBefore + 1);

    // One frame of inertia with the tiny last step (0.7), which is below the stop speed, and
    // then the spring back to the edge over 0.15 s (9 frames).
    harness_.step();
    const float released = rig.offset().y;
    EXPECT_NEAR(released, -928.4f, kTolerance);
    harness_.step(7);
    EXPECT_GT(rig.offset().y, released);
    EXPECT_LT(rig.offset().y, -900.f);
    EXPECT_EQ(rig.didEnd, endsBefore + 1);
    harness_.step(3);
    EXPECT_NEAR(rig.offset().y, -900.f, kTolerance);
    EXPECT_EQ(rig.didEnd, endsBefore + 2);  // the finished spring-back
    harness_.step(5);
    EXPECT_NEAR(rig.offset().y, -900.f, kTolerance);
}

// A flick of 20 points per frame keeps moving by 20 · 0.95^k in frame k + 1 and stops after
// the first frame whose next step is at most 1 point: 20 · 0.95^59 ≈ 0.97, 20 · 0.95^58 ≈ 1.02.
TEST_F(QvScrollViewTest, AFlickDecaysByFivePercentPerFrameOnTheScrolledAxesOnly) {
    struct Case {
        const char* name;
        Direction direction;
        Vec2 axes;  // which components follow the finger
    };
    const Case cases[] = {
        {"vertical", Direction::VERTICAL, {0, 1}},
        {"horizontal", Direction::HORIZONTAL, {1, 0}},
        {"both", Direction::BOTH, {1, 1}},
    };
    const Vec2 start{-600, -450};
    auto travelled = [](int frames) { return 20.0 * (1.0 - std::pow(0.95, frames)) / 0.05; };
    for (const Case& c : cases) {
        EngineHarness harness;
        ViewRig rig(harness, c.direction, {1600, 1200});
        rig.view->setInnerContentOffset(start, false, false);
        rig.start();
        rig.beginDrag({300, 250}, {10, 10});
        rig.moveBy({20, 20});
        expectVec(rig.offset(), start + c.axes * 20.f, c.name);
        rig.lift();

        int frame = 0;
        for (int checkpoint : {1, 2, 10, 58, 59, 80}) {
            harness.step(checkpoint - frame);
            frame = checkpoint;
            const float along = static_cast<float>(20.0 + travelled(std::min(frame, 59)));
            expectVec(rig.offset(), start + c.axes * along,
                      std::string(c.name) + " frame " + std::to_string(frame), 0.02f);
        }
        EXPECT_FALSE(rig.view->isDragging()) << c.name;
    }
}

// Flicked towards the top edge at 30 points per frame from 100 below it: with bounce the
// content runs on until it passes the inset (60 = 0.2 × 300 beyond the edge) and springs back;
// without, it stops at the edge the moment it reaches it.
TEST_F(QvScrollViewTest, InertiaStopsAtTheInsetWithBounceAndAtTheEdgeWithout) {
    struct Case {
        const char* name;
        bool bounceable;
        float peakAbove;  // the highest offset reached lies in (peakAbove, peakBelow]
        float peakBelow;
    };
    const Case cases[] = {
        {"bounceable", true, 60.f, 90.f},
        {"not bounceable", false, -1.f, 0.f},
    };
    for (const Case& c : cases) {
        EngineHarness harness;
        ViewRig rig(harness, Direction::VERTICAL, {400, 1200});
        rig.view->setBounceable(c.bounceable);
        rig.view->setInnerContentOffset({0, -100}, false, false);
        rig.start();
        rig.beginDrag({300, 250}, {0, 10});
        rig.moveBy({0, 30});
        rig.lift();
        float peak = rig.offset().y;
        for (int i = 0; i < 40; ++i) {
            harness.step();
            peak = std::max(peak, rig.offset().y);
        }
        EXPECT_GT(peak, c.peakAbove) << c.name;
        EXPECT_LE(peak, c.peakBelow) << c.name;
        EXPECT_NEAR(rig.offset().y, 0.f, kTolerance) << c.name;
    }
}

// [SECTION] Claiming touches

TEST_F(QvScrollViewTest, ClaimsOnlyTouchesInsideItsRectangleAndAtMostTwo) {
    // A node drawn below the view that claims everything: the view does not swallow.
    engine::Scene* scene = engine::Scene::create();
    engine::Node* below = engine::Node::create();
    int belowBegan = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++belowBegan;
        return true;
    };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    scene->addChild(below);
    QvScrollView* view = QvScrollView::create({400, 300});
    view->setPosition(100, 100);
    scene->addChild(view);
    harness_.runScene(scene);

    // What a button inside the view looks up to hand a drag over.
    EXPECT_NE(view->getEventDispatcher()->getSceneGraphPriorityOneByOneListener(view), nullptr);

    harness_.press({50, 50}, 0);  // outside
    EXPECT_EQ(view->getHeldTouchCount(), 0u);
    harness_.release({50, 50}, 0);
    harness_.press({500, 400}, 0);  // the corner belongs to the view
    EXPECT_EQ(view->getHeldTouchCount(), 1u);
    EXPECT_TRUE(view->isDragging());
    harness_.press({200, 200}, 1);
    EXPECT_EQ(view->getHeldTouchCount(), 2u);
    EXPECT_FALSE(view->isDragging());  // two fingers pinch
    harness_.press({300, 200}, 2);
    EXPECT_EQ(view->getHeldTouchCount(), 2u);
    EXPECT_EQ(belowBegan, 4);
    for (int id : {0, 1, 2}) {
        harness_.release({300, 200}, id);
    }
    EXPECT_EQ(view->getHeldTouchCount(), 0u);

    struct Hidden {
        const char* name;
        engine::Node* node;
    };
    for (const Hidden& h : {Hidden{"view hidden", view}, Hidden{"scene hidden", scene}}) {
        h.node->setVisible(false);
        harness_.press({300, 200}, 0);
        EXPECT_EQ(view->getHeldTouchCount(), 0u) << h.name;
        harness_.release({300, 200}, 0);
        h.node->setVisible(true);
    }

    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(view->getEventDispatcher()->getSceneGraphPriorityOneByOneListener(view), nullptr);
    harness_.press({300, 200}, 0);
    EXPECT_EQ(view->getHeldTouchCount(), 0u);
    harness_.release({300, 200}, 0);
    view->setTouchEnabled(true);
    harness_.press({300, 200}, 0);
    EXPECT_EQ(view->getHeldTouchCount(), 1u);
    harness_.release({300, 200}, 0);
}

// A view hidden while a finger drags it forgets that finger, so once shown again it scrolls
// for the next one instead of refusing every touch.
TEST_F(QvScrollViewTest, HidingTheViewMidDragDoesNotLeaveItStuck) {
    ViewRig rig(harness_, Direction::VERTICAL, {400, 1200});
    rig.view->setInnerContentOffset({0, -450}, false, false);
    rig.start();
    rig.beginDrag({300, 250}, {0, 10});
    rig.moveBy({0, 20});
    rig.view->setVisible(false);
    rig.lift();
    harness_.step(5);
    EXPECT_NEAR(rig.offset().y, -430.f, kTolerance);  // no inertia for what is not seen
    EXPECT_EQ(rig.view->getHeldTouchCount(), 0u);

    rig.view->setVisible(true);
    rig.beginDrag({300, 250}, {0, 10});
    rig.moveBy({0, 20});
    EXPECT_NEAR(rig.offset().y, -410.f, kTolerance);
    rig.lift();
}

// [SECTION] Callbacks, paging and zoom

TEST_F(QvScrollViewTest, CallbacksReportOffsetChangesTouchEndsAndAnimatedScrolls) {
    ViewRig rig(harness_, Direction::VERTICAL, {400, 1200});
    rig.start();

    struct Case {
        const char* name;
        bool notify;
        int scrolls;  // a direct change reports through the stop and then itself
        int ends;
    };
    for (const Case& c : {Case{"quiet", false, 2, 0}, Case{"notifying", true, 2, 1}}) {
        const int scrolls = rig.didScroll;
        const int ends = rig.didEnd;
        rig.view->setInnerContentOffset({0, -300}, false, c.notify);
        EXPECT_EQ(rig.didScroll - scrolls, c.scrolls) << c.name;
        EXPECT_EQ(rig.didEnd - ends, c.ends) << c.name;
    }

    // A tap: the press stops any animation (one report), the release ends the gesture.
    int scrolls = rig.didScroll;
    int ends = rig.didEnd;
    harness_.tap({300, 250});
    EXPECT_EQ(rig.didScroll - scrolls, 2);
    EXPECT_EQ(rig.didEnd - ends, 1);
    expectVec(rig.offset(), {0, -300}, "a tap does not scroll");

    // Animated: a report every frame of the move, one end when it arrives, then silence.
    scrolls = rig.didScroll;
    ends = rig.didEnd;
    rig.view->setInnerContentOffset({0, -600}, true, false);
    EXPECT_NEAR(rig.offset().y, -300.f, kTolerance);  // nothing moves before the next frame
    harness_.step(4);
    EXPECT_LT(rig.offset().y, -300.f);
    EXPECT_GT(rig.offset().y, -600.f);
    EXPECT_EQ(rig.didScroll - scrolls, 4);
    EXPECT_EQ(rig.didEnd - ends, 0);
    harness_.step(8);
    EXPECT_NEAR(rig.offset().y, -600.f, kTolerance);
    EXPECT_EQ(rig.didEnd - ends, 1);
    scrolls = rig.didScroll;
    harness_.step(5);
    EXPECT_EQ(rig.didScroll, scrolls);
}

// Three 400-wide pages in a 400-wide view: places 0, -400 and -800, half a cell is 200.
TEST_F(QvScrollViewTest, PagingScalesThePageNearestItsPlaceAndSnapsOnRelease) {
    ViewRig rig(harness_, Direction::HORIZONTAL, {1200, 300});
    std::vector<engine::Node*> pages;
    for (int i = 0; i < 3; ++i) {
        engine::Node* page = engine::Node::create();
        page->setContentSize({400, 300});
        page->setPosition(400.f * static_cast<float>(i), 0);
        rig.view->addChild(page);
        pages.push_back(page);
    }
    rig.view->setPaging(true);
    rig.view->setPageScale(1.2f, 0.8f);

    struct Case {
        float x;
        float scales[3];
    };
    const Case cases[] = {
        {0, {1.2f, 0.8f, 0.8f}},
        {-400, {0.8f, 1.2f, 0.8f}},
        {-500, {0.8f, 1.0f, 0.8f}},  // halfway to the edge of its half cell
        {-600, {0.8f, 0.8f, 0.8f}},  // exactly between two places: neither is near
        {-750, {0.8f, 0.8f, 1.1f}},
        {50, {1.1f, 0.8f, 0.8f}},  // past the first page's place: measured from it
        {-850, {0.8f, 0.8f, 1.1f}},
    };
    for (const Case& c : cases) {
        rig.view->setInnerContentOffset({c.x, 0}, false, false);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(pages[i]->getScaleX(), c.scales[i], kTolerance)
                << "x " << c.x << " page " << i;
        }
    }

    // Released 221 points left of page 0: nearer page 1, so it springs there, centred scale
    // included once it arrives.
    rig.view->setInnerContentOffset({0, 0}, false, false);
    rig.start();
    rig.beginDrag({450, 250}, {-10, 0});
    rig.moveBy({-220, 0});
    rig.moveBy({-0.5f, 0});
    rig.lift();
    harness_.step(12);
    expectVec(rig.offset(), {-400, 0}, "snapped to page 1");
    EXPECT_NEAR(pages[1]->getScaleX(), 1.2f, kTolerance);
    EXPECT_NEAR(pages[0]->getScaleX(), 0.8f, kTolerance);
}

TEST_F(QvScrollViewTest, ZoomRequestsAndPinchesLeaveTheContentAsItIs) {
    ViewRig rig(harness_, Direction::BOTH, {1600, 1200});
    rig.view->setInnerContentOffset({-600, -450}, false, false);
    rig.start();

    rig.view->setZoomScale(2.f);
    EXPECT_EQ(rig.didZoom, 1);
    rig.view->setZoomScale(0.5f, true);
    harness_.step(12);
    rig.view->setZoomScaleInDuration(3.f, 0.f);
    EXPECT_FLOAT_EQ(rig.view->getZoomScale(), 1.f);

    harness_.press({200, 200}, 0);
    harness_.press({300, 250}, 1);
    harness_.move({400, 300}, 1);
    harness_.move({100, 150}, 0);
    harness_.release({100, 150}, 0);
    harness_.release({400, 300}, 1);
    harness_.step(12);
    EXPECT_FLOAT_EQ(rig.view->getZoomScale(), 1.f);
    expectVec(rig.offset(), {-600, -450}, "offset after zooms and a pinch");
}

// [SECTION] Clipping

// The outer view clips to its rectangle; a view inside its content is cut to the outer one and
// moves with the content.
TEST_F(QvScrollViewTest, NestedViewsClipThroughTheScissorStack) {
    struct Case {
        float outerOffsetY;
        Rect inner;  // in force while the inner view draws
    };
    const Case cases[] = {
        {-900, {400, 200, 100, 200}},  // inner at (400, 200), right part cut away
        {-800, {400, 300, 100, 100}},  // moved up 100 with the content, top cut too
    };
    ViewRig rig(harness_, Direction::VERTICAL, {400, 1200});
    rig.view->addChild(engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 400, 1200));
    QvScrollView* inner = QvScrollView::create({200, 200});
    inner->setPosition(300, 1000);  // in the outer content
    inner->addChild(engine::LayerColor::create(engine::Color4B{0, 255, 0, 255}, 200, 200));
    rig.view->addChild(inner);
    rig.start();

    for (const Case& c : cases) {
        rig.view->setInnerContentOffset({0, c.outerOffsetY}, false, false);
        harness_.step();
        struct Expected {
            bool enabled;
            Rect pixels;
            size_t beforeDrawCall;
        };
        const Expected expected[] = {
            {true, {100, 100, 400, 300}, 0},
            {true, c.inner, 1},
            {true, {100, 100, 400, 300}, 2},
            {false, {}, 2},
        };
        const auto& changes = harness_.backend().scissorChanges();
        ASSERT_EQ(changes.size(), std::size(expected)) << c.outerOffsetY;
        for (size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(changes[i].enabled, expected[i].enabled) << c.outerOffsetY << " change " << i;
            EXPECT_EQ(changes[i].beforeDrawCall, expected[i].beforeDrawCall) << c.outerOffsetY;
            if (expected[i].enabled) {
                EXPECT_NEAR(changes[i].pixels.origin.x, expected[i].pixels.origin.x, kTolerance);
                EXPECT_NEAR(changes[i].pixels.origin.y, expected[i].pixels.origin.y, kTolerance);
                EXPECT_NEAR(changes[i].pixels.size.width, expected[i].pixels.size.width,
                            kTolerance);
                EXPECT_NEAR(changes[i].pixels.size.height, expected[i].pixels.size.height,
                            kTolerance);
            }
        }
        EXPECT_EQ(harness_.drawCalls().size(), 2u);
        EXPECT_EQ(QvScissorBox::getInstance()->getBoxCount(), 0u);
    }
}

}  // namespace

/*
 * Checks how GLView maps between frame pixels and design points, and which touches it accepts. A
 * table of geometry worked by hand drives the first test, which compares the view's getters, the
 * mapping handed to the renderer backend and the places where touches land. The scissor test
 * follows a rectangle in points to the backend's pixels. TouchRecorder turns touch events into
 * short texts for the remaining tests; it registers with the director's dispatcher, so it is built
 * after the harness.
 */
#include "engine/director/GLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// Leaves room for float rounding in results such as 590.769231, which have no exact float form.
constexpr float kTolerance = 1e-3f;

// Uses EXPECT, so both coordinates are reported and the caller goes on. Failures point at the
// lines in here, which is why callers in loops name their case with SCOPED_TRACE.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// Hears every touch first and writes down what it heard, by touch id.
class TouchRecorder {
public:
    // The callbacks capture this, so a recorder has to stay where it was built: a copy would leave
    // them writing to the first one.
    TouchRecorder() {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](Touch* touch, Event*) {
            record(touch, "began");
            began_.push_back(touch->getLocation());
            return true;
        };
        listener_->onTouchMoved = [this](Touch* touch, Event*) { record(touch, "moved"); };
        listener_->onTouchEnded = [this](Touch* touch, Event*) { record(touch, "ended"); };
        listener_->onTouchCancelled = [this](Touch* touch, Event*) { record(touch, "cancelled"); };
        Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener_,
                                                                                        -1);
    }
    // Hands out the entries since the last call and empties the log, so each check sees new events
    // only. began_ is not reset and keeps growing.
    std::string take() {
        std::string out;
        out.swap(log_);
        return out;
    }
    const std::vector<Vec2>& beganAt() const { return began_; }

private:
    void record(Touch* touch, const char* phase) {
        // Entries have the form id:phase with a blank between them, as in "1:moved 1:ended".
        log_ += (log_.empty() ? "" : " ") + std::to_string(touch->getId()) + ":" + phase;
    }
    EventListenerTouchOneByOne* listener_ = nullptr;
    std::string log_;
    std::vector<Vec2> began_;
};

// Phase 0 begins a touch, 1 moves it and any other number ends it. The view takes a count with
// parallel arrays, so one touch is passed as arrays of length one.
void touchAt(GLView& view, int phase, intptr_t id, float x, float y) {
    intptr_t ids[] = {id};
    float xs[] = {x};
    float ys[] = {y};
    switch (phase) {
        case 0:
            view.handleTouchesBegin(1, ids, xs, ys);
            break;
        case 1:
            view.handleTouchesMove(1, ids, xs, ys);
            break;
        default:
            view.handleTouchesEnd(1, ids, xs, ys);
            break;
    }
}
void begin(GLView& v, intptr_t id, float x = 10, float y = 10) {
    touchAt(v, 0, id, x, y);
}
// The default place differs from that of begin, so a plain move is a real change of position, from
// (10, 10) to (20, 20).
void move(GLView& v, intptr_t id, float x = 20, float y = 20) {
    touchAt(v, 1, id, x, y);
}
void end(GLView& v, intptr_t id, float x = 20, float y = 20) {
    touchAt(v, 2, id, x, y);
}

// [SECTION] Design resolution

struct GeometryCase {
    const char* title;
    Size frame;
    ResolutionPolicy policy;
    // NO_BORDER takes the larger of the two ratios for both axes, SHOW_ALL the smaller, and
    // EXACT_FIT gives each axis its own. For a 2340 × 1080 frame they are 2340/1280 = 1.828125 and
    // 1080/720 = 1.5.
    float scaleX, scaleY;
    Rect viewport;  // frame pixels, y up
    Size visibleSize;
    // Lower left corner of the visible part, in design points. A 960 × 720 frame at scale 1 cannot
    // show 320 of the 1280 points; half is cut on each side, so x is 160 here and the viewport
    // starts at -160.
    Vec2 visibleOrigin;
    // Design points of three frame pixels (y down): top-left corner, centre, bottom-right.
    Vec2 topLeft, centre, bottomRight;
};

// Worked by hand for a 1280 × 720 design. 2340 × 1080 no-border: scale = max(2340/1280,
// 1080/720) = 1.828125; the design area is 1316.25 px high, 118.125 px cut at top and bottom;
// visible height 1080/1.828125 = 590.769231, origin y (720 − 590.769231)/2 = 64.615385.
// clang-format off
const GeometryCase kGeometryCases[] = {
    {"1280x720 no border", {1280, 720}, ResolutionPolicy::NO_BORDER, 1, 1, {0, 0, 1280, 720},
     {1280, 720}, {0, 0}, {0, 720}, {640, 360}, {1280, 0}},
    {"960x720 no border", {960, 720}, ResolutionPolicy::NO_BORDER, 1, 1, {-160, 0, 1280, 720},
     {960, 720}, {160, 0}, {160, 720}, {640, 360}, {1120, 0}},
    {"2340x1080 no border", {2340, 1080}, ResolutionPolicy::NO_BORDER, 1.828125f, 1.828125f,
     {0, -118.125f, 2340, 1316.25f}, {1280, 590.769231f}, {0, 64.615385f},
     {0, 655.384615f}, {640, 360}, {1280, 64.615385f}},
    // Fits the height: 1.5; 210 px bars left and right, outside the design area.
    {"2340x1080 show all", {2340, 1080}, ResolutionPolicy::SHOW_ALL, 1.5f, 1.5f,
     {210, 0, 1920, 1080}, {1280, 720}, {0, 0}, {-140, 720}, {640, 360}, {1420, 0}},
    {"2340x1080 exact fit", {2340, 1080}, ResolutionPolicy::EXACT_FIT, 1.828125f, 1.5f,
     {0, 0, 2340, 1080}, {1280, 720}, {0, 0}, {0, 720}, {640, 360}, {1280, 0}},
};
// clang-format on

TEST(GLView, DesignResolutionGivesScaleViewportAndVisibleArea) {
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.title);
        // Frame, design size and policy are given at construction, so each case builds a harness
        // of its own, which is gone before the next one starts.
        EngineHarness harness(c.frame, {1280, 720}, c.policy);
        GLView& view = harness.view();
        EXPECT_EQ(view.getFrameSize(), c.frame);
        EXPECT_EQ(view.getDesignResolutionSize(), Size(1280, 720));
        EXPECT_NEAR(view.getScaleX(), c.scaleX, kTolerance);
        EXPECT_NEAR(view.getScaleY(), c.scaleY, kTolerance);
        expectNear(view.getViewPortRect(), c.viewport);
        expectNear(Rect{view.getVisibleOrigin(), view.getVisibleSize()},
                   Rect{c.visibleOrigin, c.visibleSize});

        // The renderer receives the frame and the same mapping.
        harness.step();
        EXPECT_EQ(harness.backend().framePixels(), c.frame);
        const AffineTransform& t = harness.backend().designToPixels();
        // Two opposite corners are enough to settle both the scale and the offset of the mapping.
        expectNear(t.apply(Vec2{0, 0}), c.viewport.origin);
        expectNear(t.apply(Vec2{1280, 720}), Vec2{c.viewport.getMaxX(), c.viewport.getMaxY()});

        TouchRecorder recorder;
        // Each touch has its own id, because beginning one that is already down is ignored.
        begin(view, 1, 0, 0);
        begin(view, 2, c.frame.width / 2, c.frame.height / 2);
        begin(view, 3, c.frame.width, c.frame.height);
        // ASSERT stops the test here, before the indexing below could run past the end of a
        // shorter list.
        ASSERT_EQ(recorder.beganAt().size(), 3u);
        // Touches outside the design area are not clamped. In the show-all case the left edge lies
        // in a bar: (0 - 210) / 1.5 = -140, and the right edge gives (2340 - 210) / 1.5 = 1420.
        expectNear(recorder.beganAt()[0], c.topLeft);
        expectNear(recorder.beganAt()[1], c.centre);
        expectNear(recorder.beganAt()[2], c.bottomRight);
    }
}

TEST(GLView, ChangingTheFrameSizeReappliesTheDesignResolution) {
    EngineHarness harness({1280, 720}, {1280, 720}, ResolutionPolicy::NO_BORDER);
    // Only the frame size is passed, so the view must still know the design size and policy. The
    // scale stays max(960/1280, 720/720) = 1, and the origin moves to (1280 - 960) / 2 = 160.
    harness.view().setFrameSize(960, 720);
    expectNear(harness.view().getVisibleOrigin(), Vec2{160, 0});
    EXPECT_EQ(harness.view().getVisibleSize(), Size(960, 720));
    // The director has to report the new size too, not the one from the start.
    EXPECT_EQ(Director::getInstance().getVisibleSize(), Size(960, 720));
}

// [SECTION] Scissor

TEST(GLView, ScissorInPointsReachesTheRendererInPixels) {
    struct Case {
        const char* title;
        Size frame;
        // Viewport origin plus points times scale. In the last case x = 100 × 1.828125 = 182.8125
        // and y = 200 × 1.828125 - 118.125 = 247.5; the size is scaled without the offset.
        Rect pixels;  // of the points rectangle (100, 200, 300, 400)
    } cases[] = {
        {"1280x720", {1280, 720}, {100, 200, 300, 400}},
        {"960x720: viewport starts at x = -160", {960, 720}, {-60, 200, 300, 400}},
        {"2340x1080: scale 1.828125, viewport y -118.125",
         {2340, 1080},
         {182.8125f, 247.5f, 548.4375f, 731.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EngineHarness harness(c.frame, {1280, 720}, ResolutionPolicy::NO_BORDER);
        GLView& view = harness.view();
        EXPECT_FALSE(view.isScissorEnabled());
        view.setScissorInPoints(100, 200, 300, 400);
        EXPECT_TRUE(view.isScissorEnabled());
        // The getter answers in the points that were set; the pixels show up at the backend.
        EXPECT_EQ(view.getScissorRect(), Rect(100, 200, 300, 400));
        // back() on an empty vector is undefined, so the test has to stop here if no change was
        // recorded.
        ASSERT_FALSE(harness.backend().scissorChanges().empty());
        EXPECT_TRUE(harness.backend().scissorChanges().back().enabled);
        expectNear(harness.backend().scissorChanges().back().pixels, c.pixels);

        view.disableScissor();
        EXPECT_FALSE(view.isScissorEnabled());
        EXPECT_FALSE(harness.backend().scissorChanges().back().enabled);
    }
}

// [SECTION] Touch entry points

TEST(GLView, SingleTouchModeIgnoresASecondFingerUntilTheFirstLifts) {
    EngineHarness harness;
    GLView& view = harness.view();
    TouchRecorder recorder;
    // The switch is static and so not tied to this view. The test turns it on again further down
    // and then expects two fingers to be taken.
    GLView::setMultiTouchEnabled(false);
    EXPECT_FALSE(GLView::isMultiTouchEnabled());

    begin(view, 1);
    begin(view, 2);
    EXPECT_EQ(recorder.take(), "1:began");
    // Finger 2 was refused at its start, so its move and end must stay silent and must not disturb
    // finger 1.
    move(view, 2);
    end(view, 2);
    EXPECT_EQ(recorder.take(), "");
    move(view, 1);
    end(view, 1);
    EXPECT_EQ(recorder.take(), "1:moved 1:ended");
    // The refusal is not remembered: once finger 1 has lifted, id 2 can begin.
    begin(view, 2);
    EXPECT_EQ(recorder.take(), "2:began");
    end(view, 2);
    recorder.take();

    // Two fingers reported in one call: only the first is taken.
    intptr_t ids[] = {5, 6};
    float xs[] = {10, 20};
    float ys[] = {10, 20};
    view.handleTouchesBegin(2, ids, xs, ys);
    EXPECT_EQ(recorder.take(), "5:began");
    // The call names both ids, but 6 was never taken, so 5 alone is reported.
    view.handleTouchesEnd(2, ids, xs, ys);
    EXPECT_EQ(recorder.take(), "5:ended");

    GLView::setMultiTouchEnabled(true);
    begin(view, 1);
    begin(view, 2);
    EXPECT_EQ(recorder.take(), "1:began 2:began");
}

TEST(GLView, AtMostFifteenTouchesAndOnlyKnownIdsAreTracked) {
    EngineHarness harness;
    GLView& view = harness.view();
    TouchRecorder recorder;
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    // Ids 100 to 115, one more than the limit of 15, so 115 is the one left out.
    for (int i = 0; i < 16; ++i) {
        ids.push_back(100 + i);
        xs.push_back(static_cast<float>(i));
        ys.push_back(0);
    }
    view.handleTouchesBegin(16, ids.data(), xs.data(), ys.data());
    EXPECT_EQ(view.getTouchCount(), 15u);
    EXPECT_EQ(recorder.beganAt().size(), 15u);
    recorder.take();

    begin(view, 100);  // already down
    move(view, 999);   // never began
    end(view, 115);    // the sixteenth, refused at the start
    EXPECT_EQ(recorder.take(), "");

    end(view, 100);
    EXPECT_EQ(recorder.take(), "100:ended");
    EXPECT_EQ(view.getTouchCount(), 14u);
    view.cancelAllTouches();
    EXPECT_EQ(view.getTouchCount(), 0u);
    // The ids 101 to 114 have three digits, so each entry is 13 characters long: 14 × 13 = 182,
    // plus 13 blanks between them, makes 195. Comparing the length leaves the order of the
    // cancellations open.
    EXPECT_EQ(recorder.take().size(), std::string("101:cancelled").size() * 14 + 13);
}

}  // namespace
}  // namespace engine

// MotionEvents as Android's view hands them over, turned into the GL view's touches: which
// pointer a down or up concerns, moves of every pointer, cancels, and the events that must do
// nothing. Frame and design are both 1280 x 720, so a design point is the frame pixel with y
// turned upward (720 - y).
#include "engine/platform/android/MotionEventTouches.h"

#include <gtest/gtest.h>

#include <vector>

#include "AndroidTouchLog.h"
#include "engine/director/GLView.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using M = MotionEventTouches;

struct Pointer {
    int id;
    float x;
    float y;
};

void send(GLView& view, int action, int index, const std::vector<Pointer>& pointers) {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const Pointer& p : pointers) {
        ids.push_back(p.id);
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    M::dispatch(view, action, index, static_cast<int>(pointers.size()), ids.data(), xs.data(),
                ys.data());
}

class MotionEventTouchesTest : public ::testing::Test {
protected:
    void SetUp() override { GLView::setMultiTouchEnabled(true); }
    void TearDown() override { GLView::setMultiTouchEnabled(true); }
    testing::EngineHarness harness_;
};

TEST_F(MotionEventTouchesTest, TwoFingersDownMoveAndUpInAndroidOrder) {
    AndroidTouchLog log;
    GLView& view = harness_.view();
    send(view, M::kActionDown, 0, {{7, 100, 620}});
    EXPECT_EQ(log.take(), "7:began@100,100");
    // The second finger goes down at index 1; the event carries both pointers.
    send(view, M::kActionPointerDown, 1, {{7, 100, 620}, {3, 900, 220}});
    EXPECT_EQ(log.take(), "3:began@900,500");
    send(view, M::kActionMove, 0, {{7, 110, 610}, {3, 890, 230}});
    EXPECT_EQ(log.take(), "7:moved@110,110 3:moved@890,490");
    // The first finger lifts while the second stays: index 0 is the one that goes up.
    send(view, M::kActionPointerUp, 0, {{7, 110, 610}, {3, 890, 230}});
    EXPECT_EQ(log.take(), "7:ended@110,110");
    // ACTION_UP is always the last pointer, at index 0 of its event.
    send(view, M::kActionUp, 0, {{3, 880, 240}});
    EXPECT_EQ(log.take(), "3:ended@880,480");
}

TEST_F(MotionEventTouchesTest, CancelEndsEveryPointerWithoutATap) {
    AndroidTouchLog log;
    GLView& view = harness_.view();
    send(view, M::kActionDown, 0, {{0, 10, 710}});
    send(view, M::kActionPointerDown, 1, {{0, 10, 710}, {1, 20, 700}});
    log.take();
    send(view, M::kActionCancel, 0, {{0, 10, 710}, {1, 20, 700}});
    EXPECT_EQ(log.take(), "0:cancelled@10,10 1:cancelled@20,20");
}

TEST_F(MotionEventTouchesTest, EventsThatConcernNoPointerDoNothing) {
    AndroidTouchLog log;
    GLView& view = harness_.view();
    constexpr int kHoverMove = 7;
    constexpr int kScroll = 8;
    send(view, kHoverMove, 0, {{0, 10, 10}});
    send(view, kScroll, 0, {{0, 10, 10}});
    send(view, M::kActionPointerDown, 2, {{0, 10, 10}, {1, 20, 20}});  // index past the pointers
    send(view, M::kActionPointerDown, -1, {{0, 10, 10}});
    send(view, M::kActionMove, 0, {});
    EXPECT_EQ(log.take(), "");
}

TEST_F(MotionEventTouchesTest, PointersPastTheLimitAreLeftOut) {
    AndroidTouchLog log;
    GLView& view = harness_.view();
    std::vector<Pointer> many;
    for (int i = 0; i < M::kMaxPointers + 5; ++i) {
        many.push_back({i, 10.f * static_cast<float>(i), 700});
        send(view, i == 0 ? M::kActionDown : M::kActionPointerDown, i, many);
    }
    const std::string began = log.take();
    const std::string last = std::to_string(M::kMaxPointers - 1);
    EXPECT_NE(began.find(last + ":began"), std::string::npos) << began;
    EXPECT_EQ(began.find(std::to_string(M::kMaxPointers) + ":began"), std::string::npos) << began;
    // A move of every pointer reads only the ones kept.
    send(view, M::kActionMove, 0, many);
    const std::string moved = log.take();
    EXPECT_NE(moved.find(last + ":moved"), std::string::npos) << moved;
    EXPECT_EQ(moved.find(std::to_string(M::kMaxPointers) + ":moved"), std::string::npos) << moved;
}

}  // namespace
}  // namespace engine

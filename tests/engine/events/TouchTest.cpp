#include "engine/events/Touch.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each step sets one point; the expected three stored points follow the rule that the first
// call fixes the start and later calls shift current into previous.
TEST(Touch, SetTouchInfoFixesStartAndShiftsCurrentIntoPrevious) {
    struct Step {
        Vec2 set;
        Vec2 start, previous, current;
    } steps[] = {
        {{10, 20}, {10, 20}, {10, 20}, {10, 20}},
        {{15, 18}, {10, 20}, {10, 20}, {15, 18}},
        {{40, -5}, {10, 20}, {15, 18}, {40, -5}},
        // The same point twice leaves previous and current equal (used to restart a gesture).
        {{10, 20}, {10, 20}, {40, -5}, {10, 20}},
        {{10, 20}, {10, 20}, {10, 20}, {10, 20}},
    };
    Touch* touch = new Touch();
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        touch->setTouchInfo(7, s.set.x, s.set.y);
        EXPECT_EQ(touch->getId(), 7);
        EXPECT_EQ(touch->getStartLocation(), s.start);
        EXPECT_EQ(touch->getPreviousLocation(), s.previous);
        EXPECT_EQ(touch->getLocation(), s.current);
        EXPECT_EQ(touch->getDelta(), s.current - s.previous);
    }
    touch->release();
}

}  // namespace
}  // namespace engine

// The framework's scheduler: a frame longer than 0.2 s advances timers and actions by one
// ordinary frame; every other frame passes through unchanged.

#include "qvos/ui/MyScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MyScheduler, OnlyFramesLongerThanAFifthOfASecondAreClamped) {
    struct Case {
        float dt;
        float seen;
    };
    const Case cases[] = {
        {0.f, 0.f},          {1.f / 60.f, 1.f / 60.f}, {0.2f, 0.2f}, {0.21f, 0.016666668f},
        {5.f, 0.016666668f},
    };
    for (const Case& c : cases) {
        MyScheduler* scheduler = new MyScheduler();
        std::vector<float> updates;
        std::vector<float> timers;
        int target = 0;
        scheduler->scheduleUpdateFunction([&](float dt) { updates.push_back(dt); }, &target, 0,
                                          false);
        scheduler->schedule([&](float dt) { timers.push_back(dt); }, &target, 0.f, false, "t");
        scheduler->update(c.dt);
        EXPECT_EQ(updates, std::vector<float>{c.seen}) << "dt " << c.dt;
        EXPECT_EQ(timers, std::vector<float>{c.seen}) << "dt " << c.dt;
        scheduler->release();
    }
}

}  // namespace

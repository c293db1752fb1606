/*
 * Drives a scheduler by hand with chosen frame times and checks which callbacks run, how often and
 * in what order. A test makes its own scheduler, hands it lambdas that write to captured locals,
 * calls update and then compares those locals with the expected result. Integers serve as targets
 * by address alone, and timers also carry a string key, so a target and key together name one
 * timer. Time advances only through the dt passed to update, so the results do not depend on the
 * clock.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

// A scheduler owned by the test; Ref objects start with one reference.
struct SchedulerHolder {
    Scheduler* scheduler = new Scheduler();
    ~SchedulerHolder() { scheduler->release(); }
    // Forwards to the scheduler, so s->schedule reaches the scheduler itself while s.frames steps
    // it.
    Scheduler* operator->() { return scheduler; }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            scheduler->update(dt);
        }
    }
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first: 2 gives three firings, 0 gives one.
    unsigned int repeat;
    // A non-zero delay takes the place of the first interval rather than adding to it: delay 0.1
    // with interval 0.1 first fires at frame 6, not 12.
    float delay;
    int frames;
    std::vector<int> expectedFiringFrames;  // 1-based frame numbers
};

TEST(SchedulerTest, TimersFireOnTheFramesTheirScheduleNames) {
    const TimerCase cases[] = {
        {"every frame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 4, {1, 2, 3, 4}},
        {"every 0.05 s = 3 frames", 0.05f, Scheduler::REPEAT_FOREVER, 0.f, 10, {3, 6, 9}},
        {"every second", 1.f, Scheduler::REPEAT_FOREVER, 0.f, 121, {60, 120}},
        {"once after 0.5 s", 0.f, 0, 0.5f, 60, {30}},
        {"delay 0.1 then every 0.1, three times", 0.1f, 2, 0.1f, 60, {6, 12, 18}},
        {"repeat 1 at interval 0.25", 0.25f, 1, 0.f, 60, {15, 30}},
        {"once, no delay", 0.f, 0, 0.f, 5, {1}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SchedulerHolder s;
        // Declared outside the loop because the callback captures it by reference and records its
        // value at the moment of firing.
        int frame = 0;
        std::vector<int> fired;
        int target = 0;
        s->schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay,
                    false, "t");
        for (frame = 1; frame <= c.frames; ++frame) {
            s->update(kDt);
        }
        EXPECT_EQ(fired, c.expectedFiringFrames);
    }
}

TEST(SchedulerTest, LongFrameFiresAnIntervalTimerOncePerElapsedInterval) {
    SchedulerHolder s;
    int target = 0;
    int count = 0;
    s->schedule(
        [&](float dt) {
            // The callback receives the timer's interval, not the 0.35 or 0.05 passed to update.
            EXPECT_FLOAT_EQ(dt, 0.1f);
            ++count;
        },
        &target, 0.1f, false, "t");
    // 0.35 holds three whole intervals of 0.1; the remaining 0.05 stays with the timer.
    s->update(0.35f);
    EXPECT_EQ(count, 3);
    s->update(0.05f);  // 0.05 carried over + 0.05
    EXPECT_EQ(count, 4);
}

TEST(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersMidFrame) {
    SchedulerHolder s;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    // a's timer removes itself on its second call and removes c's timer on its first.
    int aCalls = 0;
    s->schedule(
        [&](float) {
            log.push_back("a");
            if (++aCalls == 1) {
                // Runs while the scheduler is walking its timers in frame 1, before c's turn has
                // come.
                s->unschedule("c", &c);
            } else {
                s->unschedule("a", &a);
            }
        },
        &a, 0.f, false, "a");
    s->schedule([&](float) { log.push_back("b"); }, &b, 0.f, false, "b");
    s->schedule([&](float) { log.push_back("c"); }, &c, 0.f, false, "c");
    s.frames(3);
    // c never runs, not even in the frame in which it was removed; a runs twice.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "b"}));
    EXPECT_FALSE(s->isScheduled("a", &a));
    EXPECT_FALSE(s->isScheduled("c", &c));
    EXPECT_TRUE(s->isScheduled("b", &b));
}

TEST(SchedulerTest, TimersAddedDuringAFrameFirstRunInTheNextFrame) {
    SchedulerHolder s;
    int a = 0;
    int b = 0;
    std::vector<std::string> log;
    s->schedule(
        [&](float) {
            log.push_back("a");
            // One new timer joins the target whose callback is running and the other brings in a
            // new target; both must wait for the next update. The outer timer has repeat 0, so
            // these are added only once.
            s->schedule([&](float) { log.push_back("a2"); }, &a, 0.f, false, "a2");
            s->schedule([&](float) { log.push_back("b"); }, &b, 0.f, false, "b");
        },
        &a, 0.f, 0, 0.f, false, "a");
    s.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    s.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a2", "b"}));
}

TEST(SchedulerTest, UnscheduleAllForTargetFromInsideItsOwnCallback) {
    SchedulerHolder s;
    int target = 0;
    int first = 0, second = 0;
    s->schedule(
        [&](float) {
            ++first;
            // Removes the running timer, the second timer still waiting for its turn in this
            // frame, and the per-frame update registered below.
            s->unscheduleAllForTarget(&target);
        },
        &target, 0.f, false, "first");
    s->schedule([&](float) { ++second; }, &target, 0.f, false, "second");
    s->scheduleUpdateFunction([&](float) {}, &target, 0, false);
    s.frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(s->hasUpdate(&target));
}

TEST(SchedulerTest, UpdatesRunByPrioritySystemFirstEqualPrioritiesInArrivalOrder) {
    SchedulerHolder s;
    std::vector<std::string> log;
    // Left unset because only the addresses are used, as five distinct targets.
    int t[5];
    s->scheduleUpdateFunction([&](float) { log.push_back("p5"); }, &t[0], 5, false);
    s->scheduleUpdateFunction([&](float) { log.push_back("p0a"); }, &t[1], 0, false);
    s->scheduleUpdateFunction([&](float) { log.push_back("neg"); }, &t[2], -3, false);
    s->scheduleUpdateFunction([&](float) { log.push_back("p0b"); }, &t[3], 0, false);
    s->scheduleUpdateFunction([&](float) { log.push_back("sys"); }, &t[4],
                              Scheduler::PRIORITY_SYSTEM, false);
    int timerTarget = 0;
    // Interval 0 makes the timer due in the same frame as the updates, which shows that timers run
    // after updates of any priority used here.
    s->schedule([&](float) { log.push_back("timer"); }, &timerTarget, 0.f, false, "t");
    s.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"sys", "neg", "p0a", "p0b", "p5", "timer"}));
}

TEST(SchedulerTest, PausedTargetsKeepTheirProgress) {
    SchedulerHolder s;
    int target = 0;
    int fired = 0;
    int updates = 0;
    s->schedule([&](float) { ++fired; }, &target, 0.5f, false, "t");
    s->scheduleUpdateFunction([&](float) { ++updates; }, &target, 0, false);
    // 20 frames are about 0.33 s, short of the 0.5 s interval. The 100 paused frames add nothing
    // to that, so ten more frames complete the interval.
    s.frames(20);
    s->pauseTarget(&target);
    EXPECT_TRUE(s->isTargetPaused(&target));
    s.frames(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 20);
    s->resumeTarget(&target);
    s.frames(10);  // 20 + 10 frames = 0.5 s
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(updates, 30);
}

TEST(SchedulerTest, ReschedulingAKeyUpdatesTheTimerInsteadOfAddingOne) {
    SchedulerHolder s;
    int target = 0;
    int fired = 0;
    s->schedule([&](float) { ++fired; }, &target, 1.f, false, "t");
    // The same target and key take over the new interval but keep the first callback. Two frames
    // therefore give 2; a replaced callback would give 200, and an unchanged interval 0.
    s->schedule([&](float) { fired += 100; }, &target, 0.f, false, "t");
    s.frames(2);
    EXPECT_EQ(fired, 2);
}

// A subclass may change the frame time before the timers advance.
class ClampingScheduler : public Scheduler {
public:
    void update(float dt) override { Scheduler::update(dt > 0.2f ? 1.f / 60.f : dt); }
};

TEST(SchedulerTest, PerFrameUpdateIsOverridable) {
    Scheduler* s = new ClampingScheduler();
    int target = 0;
    float total = 0.f;
    s->scheduleUpdateFunction([&](float dt) { total += dt; }, &target, 0, false);
    // 5 exceeds the limit of 0.2, so the callback sees 1/60. The call goes through a base pointer
    // and so relies on update being virtual.
    s->update(5.f);
    EXPECT_FLOAT_EQ(total, 1.f / 60.f);
    // Exactly 0.2 is not above the limit and passes through unchanged.
    s->update(0.2f);
    EXPECT_FLOAT_EQ(total, 1.f / 60.f + 0.2f);
    s->release();
}

TEST(SchedulerTest, OtherThreadsReachTheMainThreadOnlyThroughTheQueue) {
    SchedulerHolder s;
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            for (int k = 0; k < 25; ++k) {
                // The worker number is captured by value because the queued function runs after
                // the worker's loop has ended. Only the main thread touches order, so it needs no
                // lock.
                s->runOnMainThread([&, i] {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    order.push_back(i);
                });
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    // All workers have been joined, so the 4 x 25 functions are queued, yet none has run before
    // the first update.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(s->pendingMainThreadFunctions(), 100u);
    s.frames(1);
    EXPECT_EQ(order.size(), 100u);
    EXPECT_EQ(s->pendingMainThreadFunctions(), 0u);
}

TEST(SchedulerTest, DestroyingTheSchedulerDropsCallbacksAndWhatTheyOwn) {
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    Scheduler* s = new Scheduler();
    int target = 0;
    // The lambda holds its own copy of the shared pointer. The timer is paused and update is never
    // called, so the callback is kept without ever running.
    s->schedule([owned](float) {}, &target, 1.f, true, "keep-alive");
    // Leaves the scheduled callback as the sole owner, so the weak pointer now tells whether the
    // scheduler still holds it.
    owned.reset();
    EXPECT_FALSE(watch.expired());
    s->release();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine

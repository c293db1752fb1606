#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

// Runs per-frame updates and keyed timers for any number of targets, and the queue of functions
// other threads hand to the main thread. Everything but runOnMainThread is main-thread only.
//
// Re-entrancy: a callback may schedule or unschedule anything, including itself. Removals take
// effect at once (a removed timer or update never fires again, not even later in the same
// frame); entries added during an update first run in the next frame.
class Scheduler : public Ref {
public:
    // Updates with this priority run before every other (the director's action manager).
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler() override;

    // One frame: main-thread functions, per-frame updates by priority (lowest first), then
    // timers. Subclasses may adjust dt before calling the base implementation.
    virtual void update(float dt);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // A timer fires every `interval` seconds (every frame when 0) after an initial `delay`;
    // it fires repeat + 1 times, or for ever with REPEAT_FOREVER. Scheduling a key that the
    // target already has updates that timer's interval, repeat and delay instead of adding one.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update calling target->update(dt); one per target.
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateFunction([target](float dt) { target->update(dt); }, target, priority,
                               paused);
    }
    void scheduleUpdateFunction(const SchedulerFunc& callback, void* target, int priority,
                                bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // Pausing a target holds its update and its timers; the timers keep their progress.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // The one door between threads: safe to call from any thread; the function runs on the
    // main thread at the start of the next update.
    void runOnMainThread(std::function<void()> function);
    size_t pendingMainThreadFunctions() const;

private:
    struct Timer;
    struct TargetTimers;
    struct UpdateEntry;

    TargetTimers* findTimers(const void* target) const;
    TargetTimers& timersFor(void* target, bool paused);
    UpdateEntry* findUpdate(const void* target) const;
    void runMainThreadFunctions();
    void runTimer(Timer& timer, float dt);
    void collectGarbage();

    float timeScale_ = 1.f;
    bool updating_ = false;

    std::vector<std::unique_ptr<UpdateEntry>> updates_;        // sorted by priority, stable
    std::vector<std::unique_ptr<TargetTimers>> timerTargets_;  // in order of first schedule
    std::unordered_map<const void*, TargetTimers*> timerIndex_;
    std::unordered_map<const void*, UpdateEntry*> updateIndex_;

    mutable std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine

/*
 * Runs each frame in a fixed order: functions queued by other threads, then per-frame updates by
 * priority, then keyed timers target by target. Entries live on the heap in vectors, and index
 * maps from target to raw pointer give quick lookup, so a map must never keep a pointer to a freed
 * entry. While update() runs, removal only sets a flag; collectGarbage() frees flagged entries
 * when the frame ends, or at once when no frame is running. The mutex guards the main-thread queue
 * and nothing else.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of float dt values; a timer due at exactly N frames must not slip a
// frame because the sum came out a hair short.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

struct Scheduler::Timer {
    std::string key;
    SchedulerFunc callback;
    double interval = 0;
    double delay = 0;
    // Unspent time in seconds, counted towards the delay first and towards the interval
    // afterwards.
    double elapsed = 0;
    // Calls wanted beyond the first: 0 fires once, 2 fires three times.
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    // True until the initial delay has run out; runTimer() clears it at the first call.
    bool useDelay = false;
    bool removed = false;

    bool runsForever() const { return repeat == REPEAT_FOREVER; }
    // True when the timer has fired as often as it was asked to.
    bool exhausted() const { return !runsForever() && timesExecuted > repeat; }
};

struct Scheduler::TargetTimers {
    void* target = nullptr;
    // One flag for all timers of the target. It is lost when the last timer goes and the entry is
    // collected.
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    SchedulerFunc callback;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Callbacks may own objects whose destructors use the scheduler (unschedule themselves);
    // move everything out first so those calls see an empty scheduler.
    auto updates = std::move(updates_);
    auto targets = std::move(timerTargets_);
    // The maps hold raw pointers to the entries moved out above, so they are emptied before those
    // entries are freed.
    updateIndex_.clear();
    timerIndex_.clear();
    updates.clear();
    targets.clear();
}

Scheduler::TargetTimers* Scheduler::findTimers(const void* target) const {
    auto it = timerIndex_.find(target);
    return it == timerIndex_.end() ? nullptr : it->second;
}

// `paused` counts only when the entry is created; a target that already has one keeps its present
// state. A new entry has no timers and the next collection would drop it, so the caller must add
// one straight away.
Scheduler::TargetTimers& Scheduler::timersFor(void* target, bool paused) {
    if (TargetTimers* existing = findTimers(target)) {
        return *existing;
    }
    auto entry = std::make_unique<TargetTimers>();
    entry->target = target;
    entry->paused = paused;
    // The heap address stays the same when the unique_ptr moves or the vector grows, so the index
    // can keep it.
    TargetTimers* raw = entry.get();
    timerTargets_.push_back(std::move(entry));
    timerIndex_[target] = raw;
    return *raw;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    auto it = updateIndex_.find(target);
    return it == updateIndex_.end() ? nullptr : it->second;
}

// A live timer under the key is changed in place and keeps its callback, elapsed time and call
// count; the callback passed in is then ignored. Removed timers awaiting collection are passed
// over, so unscheduling and rescheduling a key within one frame gives a fresh timer.
void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    TargetTimers& entry = timersFor(target, paused);
    for (auto& timer : entry.timers) {
        if (!timer->removed && timer->key == key) {
            timer->interval = interval;
            timer->repeat = repeat;
            timer->delay = delay;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->useDelay = delay > 0.f;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetTimers* entry = findTimers(target);
    if (!entry) {
        return;
    }
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            break;
        }
    }
    // During a frame, update() holds indices and references into the containers, so freeing waits
    // for the collection that ends it.
    if (!updating_) {
        collectGarbage();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TargetTimers* entry = findTimers(target);
    if (!entry) {
        return false;
    }
    for (const auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            return true;
        }
    }
    return false;
}

// A second call at the same priority changes nothing: the old callback and paused state stay. At
// another priority the old entry is flagged and a new one takes its place in the index, with the
// new callback and paused state.
void Scheduler::scheduleUpdateFunction(const SchedulerFunc& callback, void* target, int priority,
                                       bool paused) {
    if (UpdateEntry* existing = findUpdate(target)) {
        if (!existing->removed) {
            if (existing->priority == priority) {
                return;
            }
            existing->removed = true;  // re-added below at its new priority
        }
        updateIndex_.erase(target);
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = callback;
    entry->paused = paused;
    UpdateEntry* raw = entry.get();
    // After every entry of the same or lower priority: equal priorities run in arrival order.
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    if (updating_) {
        // Keep indices of the running loop valid: new entries wait at the end until the
        // frame's garbage collection sorts them into place.
        updates_.push_back(std::move(entry));
    } else {
        // With priorities 0, 0, 5 in the list, another 0 goes to index 2, just before the 5.
        updates_.insert(pos, std::move(entry));
    }
    updateIndex_[target] = raw;
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->removed = true;
        // The index forgets the entry at once, so the target can be scheduled again in the same
        // frame while the flagged entry still waits in the vector.
        updateIndex_.erase(target);
    }
    if (!updating_) {
        collectGarbage();
    }
}

bool Scheduler::hasUpdate(const void* target) const {
    UpdateEntry* entry = findUpdate(target);
    return entry && !entry->removed;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TargetTimers* entry = findTimers(target)) {
        for (auto& timer : entry->timers) {
            timer->removed = true;
        }
    }
    // Comes last because it also runs the collection that frees the timers flagged above.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& entry : timerTargets_) {
        for (auto& timer : entry->timers) {
            timer->removed = true;
        }
    }
    for (auto& entry : updates_) {
        entry->removed = true;
    }
    // timerIndex_ keeps its entries until collection, so a timer scheduled later in this frame
    // joins the target's existing entry. Queued main-thread functions are not touched.
    updateIndex_.clear();
    if (!updating_) {
        collectGarbage();
    }
}

// The state lives on the entries, so pausing a target with nothing scheduled leaves no trace.
void Scheduler::pauseTarget(void* target) {
    if (TargetTimers* entry = findTimers(target)) {
        entry->paused = true;
    }
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    if (TargetTimers* entry = findTimers(target)) {
        entry->paused = false;
    }
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->paused = false;
    }
}

// The timers' flag answers first and the update's flag only when the target has no timer entry; an
// unknown target counts as not paused.
bool Scheduler::isTargetPaused(void* target) const {
    if (TargetTimers* entry = findTimers(target)) {
        return entry->paused;
    }
    if (UpdateEntry* entry = findUpdate(target)) {
        return entry->paused;
    }
    return false;
}

void Scheduler::runOnMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(function));
}

size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    return mainThreadFunctions_.size();
}

// Swaps the queue out under the lock and runs it unlocked, so a function may call
// runOnMainThread() without deadlock. What it queues runs in the next update.
void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        functions.swap(mainThreadFunctions_);
    }
    for (auto& function : functions) {
        function();
    }
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) {
            return;
        }
        // Time beyond the delay counts towards the first interval: with a delay of 0.5 and 0.52
        // elapsed, 0.02 is carried over.
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        ++timer.timesExecuted;
        timer.callback(static_cast<float>(timer.delay));
        // The callback may have unscheduled this timer. The object still exists, since collection
        // waits for the end of the frame.
        if (timer.removed) {
            return;
        }
        if (timer.exhausted()) {
            timer.removed = true;
            return;
        }
    }
    if (timer.interval <= 0) {
        // Every frame; the time since the last call is what the callback is told.
        float sinceLast = static_cast<float>(timer.elapsed);
        timer.elapsed = 0;
        ++timer.timesExecuted;
        timer.callback(sinceLast);
        if (!timer.removed && timer.exhausted()) {
            timer.removed = true;
        }
        return;
    }
    // Catches up after a long frame with one call per full interval: at interval 0.1, an elapsed
    // 0.25 gives two calls told 0.1 each and leaves 0.05. A call let through early by the epsilon
    // leaves elapsed slightly below zero, so the error does not build up.
    while (timer.elapsed + kTimeEpsilon >= timer.interval) {
        timer.elapsed -= timer.interval;
        ++timer.timesExecuted;
        timer.callback(static_cast<float>(timer.interval));
        if (timer.removed) {
            return;
        }
        if (timer.exhausted()) {
            timer.removed = true;
            return;
        }
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Scaled before the queued functions run, so a time scale set by one of them applies from the
    // next frame.
    dt *= timeScale_;
    runMainThreadFunctions();

    // Entries appended during this loop sit beyond `count` and wait for the next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // A callback may append to updates_ and make the vector reallocate; the loop uses indices,
        // and this reference points to the heap object, which does not move.
        UpdateEntry& entry = *updates_[i];
        if (!entry.removed && !entry.paused) {
            SchedulerFunc callback = entry.callback;  // survives the entry being replaced
            callback(dt);
        }
    }

    const size_t targetCount = timerTargets_.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetTimers& entry = *timerTargets_[t];
        if (entry.paused) {
            continue;
        }
        // Timers that this target's own callbacks add lie beyond the count and are not reached in
        // this pass.
        const size_t timerCount = entry.timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            Timer& timer = *entry.timers[i];
            if (!timer.removed) {
                runTimer(timer, dt);
            }
        }
    }

    updating_ = false;
    collectGarbage();
}

void Scheduler::collectGarbage() {
    // Dropping callbacks may release objects that call back into the scheduler; hold the
    // dropped entries until the containers are consistent again.
    std::vector<std::unique_ptr<Timer>> droppedTimers;
    std::vector<std::unique_ptr<UpdateEntry>> droppedUpdates;
    std::vector<std::unique_ptr<TargetTimers>> droppedTargets;

    for (auto& entry : timerTargets_) {
        auto& timers = entry->timers;
        for (auto& timer : timers) {
            if (timer->removed) {
                droppedTimers.push_back(std::move(timer));
            }
        }
        // Moving a unique_ptr out leaves null behind, so erasing the nulls closes the gaps and
        // keeps the order of the rest.
        timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end());
    }
    for (auto& entry : timerTargets_) {
        if (entry->timers.empty()) {
            // Must precede the move below, after which `entry` is null and its target can't be
            // read.
            timerIndex_.erase(entry->target);
            droppedTargets.push_back(std::move(entry));
        }
    }
    timerTargets_.erase(std::remove(timerTargets_.begin(), timerTargets_.end(), nullptr),
                        timerTargets_.end());

    for (auto& entry : updates_) {
        if (entry->removed) {
            droppedUpdates.push_back(std::move(entry));
        }
    }
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
    // Sorts in the updates appended during the frame: 0, 5 and a new 0 become 0, 0, 5, with the
    // older 0 still first.
    std::stable_sort(
        updates_.begin(), updates_.end(),
        [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
            return a->priority < b->priority;
        });
}

}  // namespace engine

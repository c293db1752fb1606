#pragma once
// Functions that any code may have run when the app goes to the background, when it comes back,
// and once when the engine tears down at process end. Registrations accumulate and are never
// removed. Everything here, the registered functions included, runs on the main thread.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Scheduler;
}

using QvHookFunction = std::function<void()>;

// Each registration adds a listener for the engine's custom event "event_come_to_background"
// (or "event_come_to_foreground") that calls the function; every registered function runs,
// in registration order.
void qv_hookAtEnterBackground(QvHookFunction function);
void qv_hookAtEnterForeground(QvHookFunction function);

// The function runs once, when the engine's scheduler is destroyed at teardown, after the ones
// registered before it. It must not schedule anything: the scheduler is going away.
void qv_hookAtExit(QvHookFunction function);

// Holds the at-exit functions. Its only lasting owner is a paused timer on the engine's
// scheduler that never fires, so it dies (and runs the functions) exactly when the scheduler
// lets go of its callbacks at teardown.
class __QvHookClass : public engine::Ref {
public:
    // Key of the keeping timer on the scheduler.
    static constexpr const char* kKeeperKey = "__QvHookClass";

    // A new instance handed to the deferred-release pool; it becomes the single instance.
    static __QvHookClass* create();
    // The single instance while it lives, else null.
    static __QvHookClass* getInstance();
    // Moves the keeping timer of the single instance (if any) from one scheduler to another,
    // for when the director's scheduler is replaced: dropping the old one must not end the
    // instance early.
    static void moveKeeper(engine::Scheduler* from, engine::Scheduler* to);

    void addFunction(QvHookFunction function);
    // Schedules the keeping timer on `scheduler`: paused, 1 s, holding one reference.
    void keepAliveOn(engine::Scheduler* scheduler);

    // Clears the single-instance pointer, then runs the functions in registration order.
    ~__QvHookClass() override;

private:
    __QvHookClass();

    std::vector<QvHookFunction> functions_;
};

// Re-arms qv_hookAtExit's first-call step, as at process start, so a test can tear down one
// engine and register with the next. Tests only.
void qv_hookResetForTests();

/*
 * Turns engine events and the engine's teardown into calls of registered functions. Background and
 * foreground functions become event listeners at once. Exit functions are collected in one
 * reference-counted object that a paused timer keeps alive; when the scheduler drops that timer,
 * the object's destructor runs them. The first exit registration builds the object, whose
 * constructor and destructor set and clear the pointer that later calls go through.
 */
#include "qvos/ui/qv_hook.h"

#include <memory>
#include <utility>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace {

__QvHookClass* gHookInstance = nullptr;
// Kept apart from the pointer: after teardown the pointer is null again but this stays true, so a
// late registration builds no second instance.
bool gAtExitStarted = false;

void addLifecycleListener(const char* eventName, QvHookFunction function) {
    // Calling an empty std::function throws, so one is dropped here rather than when the event
    // arrives.
    if (!function) {
        return;
    }
    engine::Director::getInstance().getEventDispatcher()->addCustomEventListener(
        eventName, [function = std::move(function)](engine::EventCustom*) { function(); });
}

}  // namespace

void qv_hookAtEnterBackground(QvHookFunction function) {
    addLifecycleListener(engine::EVENT_COME_TO_BACKGROUND, std::move(function));
}

void qv_hookAtEnterForeground(QvHookFunction function) {
    addLifecycleListener(engine::EVENT_COME_TO_FOREGROUND, std::move(function));
}

void qv_hookAtExit(QvHookFunction function) {
    if (!gAtExitStarted) {
        gAtExitStarted = true;
        __QvHookClass* instance = __QvHookClass::create();
        instance->keepAliveOn(engine::Director::getInstance().getScheduler());
    }
    if (gHookInstance && function) {
        gHookInstance->addFunction(std::move(function));
    }
}

void qv_hookResetForTests() {
    gAtExitStarted = false;
}

// [SECTION] __QvHookClass

__QvHookClass::__QvHookClass() {
    gHookInstance = this;
}

__QvHookClass* __QvHookClass::create() {
    return engine::autoreleaseIfInitialised(new __QvHookClass(), true);
}

__QvHookClass* __QvHookClass::getInstance() {
    return gHookInstance;
}

void __QvHookClass::moveKeeper(engine::Scheduler* from, engine::Scheduler* to) {
    // With equal schedulers the unschedule below would remove the very timer that keeps the
    // instance.
    if (!gHookInstance || from == to || !to) {
        return;
    }
    // The new keeper first, so the count never reaches zero in between.
    gHookInstance->keepAliveOn(to);
    if (from) {
        from->unschedule(kKeeperKey, gHookInstance);
    }
}

void __QvHookClass::addFunction(QvHookFunction function) {
    functions_.push_back(std::move(function));
}

void __QvHookClass::keepAliveOn(engine::Scheduler* scheduler) {
    if (!scheduler) {
        return;
    }
    // Without this reference the instance would die as soon as the pool gives up the one from
    // create().
    retain();
    // Copies of the callback share this one reference; it is given up with the last copy.
    std::shared_ptr<__QvHookClass> keeper(this,
                                          [](__QvHookClass* instance) { instance->release(); });
    scheduler->schedule([keeper](float) { (void)keeper; }, this, 1.f, true, kKeeperKey);
}

__QvHookClass::~__QvHookClass() {
    gHookInstance = nullptr;
    // Moved out first: a function that registers another one finds no instance and is ignored.
    std::vector<QvHookFunction> functions = std::move(functions_);
    for (const QvHookFunction& function : functions) {
        function();
    }
}

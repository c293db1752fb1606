// Lifecycle hooks: background and foreground functions run on the engine's lifecycle events,
// all of them in registration order, every time; at-exit functions run once each, in order, at
// engine teardown and never before, even when the director's scheduler is replaced first.

#include "qvos/ui/qv_hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/MyScheduler.h"

namespace {

using engine::testing::EngineHarness;

// The app as a host drives it: only the lifecycle entry points matter here.
class LifecycleApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv_hookResetForTests();
        harness_ = std::make_unique<EngineHarness>();
        harness_->runScene(engine::Scene::create());
    }
    void TearDown() override {
        harness_.reset();
        qv_hookResetForTests();
    }
    std::unique_ptr<EngineHarness> harness_;
    std::string log_;
};

TEST_F(HookTest, BackgroundAndForegroundFunctionsRunOnEachChangeInRegistrationOrder) {
    LifecycleApp app;
    qv_hookAtEnterBackground([this] { log_ += "b1 "; });
    qv_hookAtEnterForeground([this] { log_ += "f1 "; });
    qv_hookAtEnterBackground([this] { log_ += "b2 "; });
    qv_hookAtEnterForeground([this] { log_ += "f2 "; });
    qv_hookAtEnterBackground(nullptr);  // an empty function is not a registration that fails

    app.enterBackground();
    app.enterForeground();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(log_, "b1 b2 f1 f2 b1 b2 f1 f2 ");

    log_.clear();
    auto* dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher->dispatchCustomEvent("event_come_to_background");
    dispatcher->dispatchCustomEvent("event_come_to_foreground");
    EXPECT_EQ(log_, "b1 b2 f1 f2 ") << "the hooks listen to the custom events themselves";
}

TEST_F(HookTest, AtExitFunctionsRunOnceEachInOrderAtTeardownOnly) {
    qv_hookAtExit([this] { log_ += "first "; });
    qv_hookAtExit([this] { log_ += "second "; });
    qv_hookAtExit(nullptr);
    ASSERT_NE(__QvHookClass::getInstance(), nullptr);

    // Frames drain the deferred-release pool and advance every timer: nothing may run yet.
    harness_->stepWithDt(2.f, 3);
    EXPECT_EQ(log_, "");
    ASSERT_NE(__QvHookClass::getInstance(), nullptr);

    harness_.reset();  // the engine tears down
    EXPECT_EQ(log_, "first second ");
    EXPECT_EQ(__QvHookClass::getInstance(), nullptr);

    // Registrations after teardown find no holder: nothing to run, nothing kept.
    harness_ = std::make_unique<EngineHarness>();
    qv_hookAtExit([this] { log_ += "late "; });
    EXPECT_EQ(__QvHookClass::getInstance(), nullptr);
    harness_.reset();
    EXPECT_EQ(log_, "first second ");
}

TEST_F(HookTest, AFunctionRegisteredWhileTheHooksRunIsIgnored) {
    qv_hookAtExit([this] {
        log_ += "outer ";
        qv_hookAtExit([this] { log_ += "inner "; });
    });
    harness_.reset();
    EXPECT_EQ(log_, "outer ");
}

TEST_F(HookTest, ReplacingTheSchedulerDoesNotEndTheHolderEarly) {
    qv_hookAtExit([this] { log_ += "exit "; });
    engine::Director& director = engine::Director::getInstance();
    MyScheduler* replacement = new MyScheduler();
    __QvHookClass::moveKeeper(director.getScheduler(), replacement);
    director.setScheduler(replacement);
    replacement->release();
    // The old scene is the old scheduler's last owner: once it is replaced and released, the
    // old scheduler and every callback it held are gone.
    harness_->runScene(engine::Scene::create());
    harness_->step(2);
    EXPECT_EQ(log_, "");
    harness_.reset();
    EXPECT_EQ(log_, "exit ");
}

}  // namespace

/*
 * Drives the Director frame by frame through an EngineHarness and checks which scene runs, what
 * the stack holds and in which order scenes hear their life-cycle calls. Scenes append those calls
 * to a shared log, which a test clears before the change it studies and compares afterwards. A
 * change is requested first and takes effect in a later harness step, so the tests follow a
 * pattern of request, step and check. Transitions, pausing, application events and the release of
 * nodes at teardown are covered the same way.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionDelay.h"
#include "engine/director/Application.h"
#include "engine/director/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;
using Log = std::vector<std::string>;

// A scene that records its life-cycle calls, tagged with its name.
class LoggingScene : public Scene {
public:
    // The log pointer is set before init, because the life-cycle overrides use it without a null
    // check.
    static LoggingScene* create(const std::string& name, Log* log) {
        LoggingScene* scene = new LoggingScene();
        scene->setName(name);
        scene->log_ = log;
        return autoreleaseIfInitialised(scene, scene->init());
    }
    // The entry is written before the base call, so it stands ahead of anything the base call sets
    // off. The other overrides keep the same order.
    void onEnter() override {
        log_->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + ".cleanup");
        Scene::cleanup();
    }

private:
    Log* log_ = nullptr;
};

// Lists the stack from bottom to top, so "A,B" means that B lies over A.
std::string stackNames() {
    std::string names;
    for (Scene* scene : Director::getInstance().sceneStack()) {
        names += (names.empty() ? "" : ",") + scene->getName();
    }
    return names;
}

class DirectorTest : public ::testing::Test {
protected:
    Director& director() { return Director::getInstance(); }
    Scene* scene(const std::string& name) { return LoggingScene::create(name, &log_); }

    Log log_;  // outlives the harness, whose teardown still exits the scenes
    EngineHarness harness_;
};

TEST_F(DirectorTest, SceneChangesApplyAtTheNextFrameWithEnterExitAndCleanupInOrder) {
    Scene* a = scene("A");
    director().runWithScene(a);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    harness_.step();
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(log_, (Log{"A.enter", "A.finish"}));

    log_.clear();
    director().pushScene(scene("B"));
    EXPECT_EQ(director().getRunningScene(), a);  // nothing happens until the frame
    harness_.step();
    EXPECT_EQ(stackNames(), "A,B");
    // A pushed-over scene is exited but not cleaned up: it runs again after the pop.
    EXPECT_EQ(log_, (Log{"A.exitStart", "A.exit", "B.enter", "B.finish"}));

    log_.clear();
    // Replacing touches only the top of the stack: B is exited and cleaned up, while A below it
    // hears nothing.
    director().replaceScene(scene("C"));
    harness_.step();
    EXPECT_EQ(stackNames(), "A,C");
    EXPECT_EQ(log_, (Log{"B.exitStart", "B.exit", "B.cleanup", "C.enter", "C.finish"}));

    log_.clear();
    director().popScene();
    harness_.step();
    EXPECT_EQ(stackNames(), "A");
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(log_, (Log{"C.exitStart", "C.exit", "C.cleanup", "A.enter", "A.finish"}));
}

TEST_F(DirectorTest, AChangeAskedForByTheSchedulerIsDrawnInThatSameFrame) {
    Scene* a = scene("A");
    director().runWithScene(a);
    harness_.step();
    Scene* b = scene("B");
    // The function is only queued here. It runs inside the next step, which is why "asked" still
    // appears although the log is cleared after this call.
    director().getScheduler()->runOnMainThread([this, b] {
        log_.push_back("asked");
        director().replaceScene(b);
    });
    log_.clear();
    harness_.step();
    // The scheduler runs first and the change follows in the same frame, before drawing.
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(log_, (Log{"asked", "A.exitStart", "A.exit", "A.cleanup", "B.enter", "B.finish"}));
}

TEST_F(DirectorTest, PopToLevelExitsAndCleansEveryScenAboveIt) {
    harness_.runScene(scene("A"));
    for (const char* name : {"B", "C", "D"}) {
        director().pushScene(scene(name));
        harness_.step();
    }
    EXPECT_EQ(stackNames(), "A,B,C,D");
    log_.clear();
    // The level is the number of scenes to keep: of A, B, C and D, level 2 leaves A and B. C was
    // already exited when D was pushed over it, so it only gets its cleanup, while the running D
    // goes through the full exit.
    director().popToSceneStackLevel(2);
    // The target and the cleanup flag are set at once, but the switch itself waits for the step.
    EXPECT_EQ(director().nextSceneSlot()->getName(), "B");
    EXPECT_TRUE(director().isSendCleanupToScene());
    harness_.step();
    EXPECT_EQ(stackNames(), "A,B");
    EXPECT_EQ(director().getRunningScene()->getName(), "B");
    EXPECT_EQ(log_,
              (Log{"C.cleanup", "D.exitStart", "D.exit", "D.cleanup", "B.enter", "B.finish"}));

    log_.clear();
    // A level equal to or above the stack's size changes nothing: no scene is exited and the
    // application does not end.
    director().popToSceneStackLevel(2);  // already there
    director().popToSceneStackLevel(5);  // beyond the stack
    harness_.step();
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(director().hasEnded());
}

TEST_F(DirectorTest, PoppingTheLastSceneOrLevelZeroEndsTheApplication) {
    harness_.runScene(scene("A"));
    // Level 0 keeps no scene, so the next frame exits and cleans up A and ends the application.
    director().popToSceneStackLevel(0);
    harness_.step();
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(log_, (Log{"A.enter", "A.finish", "A.exitStart", "A.exit", "A.cleanup"}));
}

TEST_F(DirectorTest, PausedDirectorDrawsButAdvancesNothing) {
    Scene* a = scene("A");
    harness_.runScene(a);
    int fired = 0;
    // Counts scheduler updates, one for each frame that advances time.
    a->schedule([&](float) { ++fired; }, "t");
    director().pause();
    harness_.step(5);
    EXPECT_EQ(fired, 0);
    director().resume();
    harness_.step(2);
    EXPECT_EQ(fired, 2);
    // Stopping goes further than pausing: even the frame counter stands still. The three steps
    // taken meanwhile are not caught up later, so the count goes from 2 to 3 and not to 6.
    director().stopAnimation();
    unsigned long long frames = director().getTotalFrames();
    harness_.step(3);
    EXPECT_EQ(director().getTotalFrames(), frames);
    director().startAnimation();
    harness_.step();
    EXPECT_EQ(fired, 3);
}

struct TransitionCase {
    const char* name;
    // A function rather than a scene, because the transition must be built while the case's own
    // outgoing scene is running.
    std::function<TransitionScene*(float, Scene*)> make;
    Vec2 inStart;  // where the incoming scene stands in the first frame
};

TEST_F(DirectorTest, EveryTransitionHandsItsSceneBackAfterItsDuration) {
    using From = TransitionSlideIn::From;
    // Turns a direction into a factory, so that the slides fit the same table column as the page
    // turns.
    auto slide = [](From from) {
        return [from](float d, Scene* s) -> TransitionScene* {
            return TransitionSlideIn::create(d, s, from);
        };
    };
    const TransitionCase cases[] = {
        {"slide from left", slide(From::Left), {-1280, 0}},
        {"slide from right", slide(From::Right), {1280, 0}},
        {"slide from top", slide(From::Top), {0, 720}},
        {"slide from bottom", slide(From::Bottom), {0, -720}},
        {"page forward",
         [](float d, Scene* s) -> TransitionScene* {
             return TransitionPageTurn::create(d, s, false);
         },
         {0, 0}},
        {"page backward",
         [](float d, Scene* s) -> TransitionScene* {
             return TransitionPageTurn::create(d, s, true);
         },
         {0, 0}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own log and harness. The log comes first so that it is destroyed last,
        // as scenes still write to it while the harness is torn down.
        Log log;
        EngineHarness harness;
        Scene* a = LoggingScene::create("A", &log);
        harness.runScene(a);
        Scene* b = LoggingScene::create("B", &log);
        TransitionScene* t = c.make(0.5f, b);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getInScene(), b);
        // Scene a was never passed in: the transition takes the running scene as the outgoing one
        // when it is created, so runScene must come before.
        EXPECT_EQ(t->getOutScene(), a);
        Director::getInstance().pushScene(t);
        harness.step();
        EXPECT_EQ(Director::getInstance().getRunningScene(), t);
        // Event delivery is switched off while the transition runs and is back on once it has
        // handed over.
        EXPECT_FALSE(Director::getInstance().getEventDispatcher()->isEnabled());
        EXPECT_TRUE(b->isRunning());
        // The first frame shows the start; the next 30 updates make up the 0.5 s.
        EXPECT_EQ(b->getPosition(), c.inStart);
        // 15 of the 30 updates are half the duration and the movement is linear, so a slide from
        // the left has come from x = -1280 to -640.
        harness.step(15);
        EXPECT_NEAR(b->getPositionX(), c.inStart.x / 2, 0.01f);
        EXPECT_NEAR(b->getPositionY(), c.inStart.y / 2, 0.01f);
        // That makes 29 updates, one short of the end, so the transition must still be the running
        // scene.
        harness.step(14);
        EXPECT_EQ(Director::getInstance().getRunningScene(), t);
        harness.step();  // 0.5 s reached: the incoming scene takes the transition's place
        EXPECT_EQ(Director::getInstance().getRunningScene(), b);
        EXPECT_EQ(stackNames(), "A,B");
        EXPECT_TRUE(Director::getInstance().getEventDispatcher()->isEnabled());
        // Whatever the transition did to the incoming scene must be undone, since that scene goes
        // on living without it.
        EXPECT_EQ(b->getPosition(), Vec2::ZERO);
        EXPECT_EQ(b->getScaleX(), 1.f);
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(a->isRunning());
        // The pushed-over scene was exited but kept for the pop; B entered once.
        EXPECT_EQ(log,
                  (Log{"A.enter", "A.finish", "A.exitStart", "B.enter", "A.exit", "B.finish"}));
    }
}

TEST_F(DirectorTest, ReplacingThroughATransitionCleansTheOutgoingScene) {
    harness_.runScene(scene("A"));
    Scene* b = scene("B");
    director().replaceScene(TransitionSlideIn::create(0.25f, b, TransitionSlideIn::From::Right));
    // One frame shows the start and 15 updates make up the 0.25 s, hence 16 steps.
    harness_.step(16);
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_EQ(stackNames(), "B");
    // With a replace, A is cleaned up as well, but only after B has finished entering. Under a
    // push that last entry is missing.
    EXPECT_EQ(log_, (Log{"A.enter", "A.finish", "A.exitStart", "B.enter", "A.exit", "B.finish",
                         "A.cleanup"}));
}

TEST_F(DirectorTest, PopThroughAReverseTransitionLikeTheFrameworkDoes) {
    Scene* a = scene("A");
    harness_.runScene(a);
    director().pushScene(scene("B"));
    harness_.step();
    log_.clear();
    // Pop to level 1, keep the uncovered scene from being switched in directly, and show it
    // through a transition instead.
    director().popToSceneStackLevel(1);
    // The slot is returned by reference, so writing null withdraws the direct switch to A while
    // the shortened stack stays. The replace below then fills A's place with the transition, which
    // later hands that place to A.
    director().nextSceneSlot() = nullptr;
    director().replaceScene(TransitionSlideIn::create(0.5f, a, TransitionSlideIn::From::Left));
    harness_.step(31);
    EXPECT_EQ(director().getRunningScene(), a);
    EXPECT_EQ(stackNames(), "A");
    // A enters before B exits, because both are on screen during the slide.
    EXPECT_EQ(log_, (Log{"B.exitStart", "A.enter", "B.exit", "A.finish", "B.cleanup"}));
}

TEST_F(DirectorTest, AReplaceDuringATransitionExitsBothOfItsScenes) {
    harness_.runScene(scene("A"));
    director().replaceScene(
        TransitionSlideIn::create(0.5f, scene("B"), TransitionSlideIn::From::Left));
    // Five frames into a slide of 31, both A and B are entered and neither has been let go.
    harness_.step(5);
    log_.clear();
    Scene* c = scene("C");
    director().replaceScene(c);
    harness_.step();
    EXPECT_EQ(director().getRunningScene(), c);
    EXPECT_EQ(stackNames(), "C");
    // A heard its exitStart when the transition began, before the log was cleared. B is dropped
    // before its entrance finished, so it has neither a finish nor an exitStart.
    EXPECT_EQ(log_, (Log{"A.exit", "B.exit", "A.cleanup", "B.cleanup", "C.enter", "C.finish"}));
}

// Logs only the two background and foreground handlers, into the same list the test's event
// listeners use, so that their relative order can be compared.
class RecordingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("app.background"); }
    void applicationWillEnterForeground() override { log.push_back("app.foreground"); }
    Log log;
};

TEST_F(DirectorTest, ApplicationLifeCycleRaisesTheCustomEventsAfterTheHandlers) {
    RecordingApplication app;
    EventDispatcher* dispatcher = director().getEventDispatcher();
    dispatcher->addCustomEventListener(
        EVENT_COME_TO_BACKGROUND, [&](EventCustom*) { app.log.push_back("event.background"); });
    dispatcher->addCustomEventListener(
        EVENT_COME_TO_FOREGROUND, [&](EventCustom*) { app.log.push_back("event.foreground"); });
    app.enterBackground();
    app.enterBackground();  // reported twice by the host: raised once
    app.enterForeground();
    EXPECT_EQ(app.log,
              (Log{"app.background", "event.background", "app.foreground", "event.foreground"}));
}

// A node that says when it is destroyed.
class CountedNode : public Node {
public:
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode(destroyed);
        return autoreleaseIfInitialised(node, node->init());
    }
    // Writes through the pointer given to create, so the counter must outlive the node.
    ~CountedNode() override { ++*destroyed_; }

private:
    explicit CountedNode(int* destroyed) : destroyed_(destroyed) {}
    int* destroyed_;
};

// The harness lives in an inner block, so that the engine is gone while the counter can still be
// read. The 5 s delay is far longer than the three frames stepped, so the action cannot release
// the node by running out.
TEST(DirectorTeardown, NodesKeptOnlyByTheirActionsGoWithTheDirector) {
    int destroyed = 0;
    {
        EngineHarness harness;
        // Built, given an action and dropped without ever being shown: only the action manager
        // still holds it (the action waits for the node to enter a running scene).
        CountedNode::create(&destroyed)->runAction(DelayTime::create(5.f));
        harness.step(3);
        EXPECT_EQ(destroyed, 0) << "a node with a pending action lives while the engine runs";
    }
    EXPECT_EQ(destroyed, 1) << "tearing the engine down releases what only actions kept";
}

}  // namespace
}  // namespace engine

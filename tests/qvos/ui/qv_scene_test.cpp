// The scene stack operations on the engine's director, with frames stepped by the harness:
// reverse transitions on pop, the newest scene, kind inheritance, pops by level, count and
// name, the stack string and the bounds message.
//
// Index of this file:
//   Reverse transitions
//   Kinds on replace
//   Pops by count and name
//   Queries
//   QvScene

#include "qvos/ui/qv_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_platform_log.h"

namespace {

using engine::Scene;
using engine::TransitionPageTurn;
using engine::TransitionSlideIn;
using engine::testing::EngineHarness;
using From = TransitionSlideIn::From;

// The scene comes back without a reference of the caller's own, so it must be run, pushed or
// retained before the next frame frees it.
QvScene* named(const std::string& name) {
    QvScene* scene = QvScene::create();
    scene->setSceneName(name);
    return scene;
}

// The stack runs from bottom to top: stack()[0] is the root, the last entry the uppermost scene.
std::vector<Scene*>& stack() {
    return qv_sceneGetSceneStack();
}
// While a transition plays this is the transition wrapper, not the scene being shown, so tests
// settle() first or cast the result.
Scene* running() {
    return engine::Director::getInstance().getRunningScene();
}

// Each test gets its own fixture and with it a fresh harness_, which is built before SetUp and
// destroyed after TearDown. Pushes, pops and replaces are requests that a later harness_.step()
// applies, while the newest scene for the menu changes at the call itself; the tests check both
// moments.
class SceneStackTest : public ::testing::Test {
protected:
    // The newest scene is kept outside the fixture, so without this a test could start with a
    // scene left by the one before.
    void SetUp() override { qv_setNewestSceneForMenu(nullptr); }
    // LevelsBelowOneAreLogged installs a sink that writes to a vector local to its body. Removing
    // it here keeps the harness_ destructor, which runs later, from logging into a dead vector.
    void TearDown() override { qv_platformLogSetSink(nullptr); }

    // Runs the scenes, pushing each on the previous one with a plain push (the kinds they
    // carry stay). The scenes are held across the frames in between, as the deferred-release
    // pool would otherwise free those not yet pushed.
    void build(const std::vector<QvScene*>& scenes) {
        for (QvScene* scene : scenes) {
            scene->retain();
        }
        harness_.runScene(scenes.front());
        // One frame per push, so each scene has become the running one before the next is pushed
        // on it.
        for (size_t i = 1; i < scenes.size(); ++i) {
            qv_scenePush(scenes[i]);
            harness_.step();
        }
        // From here the stack alone keeps the scenes alive, so a scene that a test pops can be
        // gone after the next frame.
        for (QvScene* scene : scenes) {
            scene->release();
        }
        // A failed ASSERT_ returns from build() only; the calling test goes on.
        ASSERT_EQ(stack().size(), scenes.size());
    }

    // Applies the pending change, then steps until no transition runs (at most two seconds).
    void settle() {
        harness_.step();
        // 120 frames at 60 per second are the two seconds. The limit makes a transition that never
        // ends fail the caller's next check instead of hanging the run. With no transition at all,
        // settle() takes just the two steps around the loop.
        for (int i = 0; i < 120 && dynamic_cast<engine::TransitionScene*>(running()); ++i) {
            harness_.step();
        }
        harness_.step();
    }

    EngineHarness harness_;
};

// [SECTION] Reverse transitions

struct ReverseCase {
    const char* label;
    std::function<void(Scene*, float)> push;
    QvScene::TRANSITION kind;
    bool pageTurn;
    // The value in the page rows is a filler that no check reads, as is the false for backwards in
    // the slide rows.
    From slideFrom;  // for slides
    bool backwards;  // for page turns
};

// All cases share one harness. Each ends with its root alone on the stack, and the next runScene
// must take that root's place, or the size of 2 checked after the push would not hold.
TEST_F(SceneStackTest, PopPlaysTheOppositeOfThePushForHalfASecond) {
    // A slide is undone from the facing edge, so a scene that came in from the left uncovers the
    // root from the right. A page turned forward is undone by a backwards turn, and the reverse.
    const ReverseCase cases[] = {
        {"slide in left", qv_scenePushSlideInLeft, QvScene::SLIDE_IN_LEFT, false, From::Right,
         false},
        {"slide in right", qv_scenePushSlideInRight, QvScene::SLIDE_IN_RIGHT, false, From::Left,
         false},
        {"slide in top", qv_scenePushSlideInTop, QvScene::SLIDE_IN_TOP, false, From::Bottom, false},
        {"slide in bottom", qv_scenePushSlideInBottom, QvScene::SLIDE_IN_BOTTOM, false, From::Top,
         false},
        {"page forward", qv_scenePushPageForward, QvScene::PAGE_FORWARD, true, From::Left, true},
        {"page backward", qv_scenePushPageBackward, QvScene::PAGE_BACKWARD, true, From::Left,
         false},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.label);
        QvScene* root = named("Root");
        harness_.runScene(root);
        QvScene* top = named("Top");  // made after the frame, so the pool does not free it
        top->retain();                // looked at after the stack let it go

        // The push takes 0.2 s so that the 0.5 s found after the pop can't have been carried over
        // from it.
        c.push(top, 0.2f);
        EXPECT_EQ(qv_getNewestSceneForMenu(), top);
        EXPECT_EQ(top->getTransition(), c.kind);
        settle();
        ASSERT_EQ(running(), top);
        ASSERT_EQ(stack().size(), 2u);

        qv_scenePop();
        EXPECT_EQ(qv_getNewestSceneForMenu(), root);
        harness_.step();
        // Kept so that the later check can tell that this same transition is still running.
        Scene* shown = running();
        auto* transition = dynamic_cast<engine::TransitionScene*>(shown);
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getInScene(), root);
        EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
        if (c.pageTurn) {
            auto* page = dynamic_cast<TransitionPageTurn*>(shown);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->isBackwards(), c.backwards);
        } else {
            auto* slide = dynamic_cast<TransitionSlideIn*>(shown);
            ASSERT_NE(slide, nullptr);
            EXPECT_EQ(slide->getFrom(), c.slideFrom);
        }
        // Still showing after 0.4 s, done a few frames after 0.5 s.
        harness_.step(24);
        EXPECT_EQ(running(), shown);
        EXPECT_EQ(qv_getNewestSceneForMenu(), root);
        // 24 + 8 = 32 frames after the transition was first seen, about 0.53 s, just past its 0.5
        // s.
        harness_.step(8);
        EXPECT_EQ(running(), root);
        EXPECT_TRUE(root->isRunning());
        EXPECT_FALSE(top->isRunning());
        EXPECT_EQ(top->getReferenceCount(), 1u);  // nothing but this test holds it now
        top->release();
        ASSERT_EQ(stack().size(), 1u);
        EXPECT_EQ(stack()[0], root);
    }
}

// The engine's pop makes the uncovered scene the next scene; replacing that with the reverse
// transition must not exit and clean it up as an overtaken scene, or it would come back
// without its running actions.
TEST_F(SceneStackTest, TheUncoveredSceneKeepsItsActionsThroughTheReverseTransition) {
    QvScene* root = named("Root");
    engine::Node* mover = engine::Node::create();
    root->addChild(mover);
    harness_.runScene(root);
    // The action never ends by itself, so a count of 1 after the pop means it survived being
    // covered and uncovered.
    mover->runAction(
        engine::RepeatForever::create(engine::MoveBy::create(1.f, engine::Vec2{60.f, 0.f})));
    QvScene* top = named("Top");
    qv_scenePushSlideInBottom(top, 0.1f);
    settle();
    ASSERT_EQ(running(), top);

    qv_scenePop();
    settle();
    ASSERT_EQ(running(), root);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    // Measured from here because the distance covered before and during the transitions isn't
    // fixed; six frames at 60 points per second then give 6.
    const float x = mover->getPositionX();
    harness_.step(6);
    EXPECT_NEAR(mover->getPositionX() - x, 6.f, 1e-3f);  // 60 per second, six frames
}

// With no kind set there is nothing to reverse, so a single frame is enough for the root itself to
// be running.
TEST_F(SceneStackTest, PlainPushPopsWithoutTransition) {
    QvScene* root = named("Root");
    QvScene* top = named("Top");
    build({root, top});
    EXPECT_EQ(top->getTransition(), QvScene::NONE);
    qv_scenePop();
    harness_.step();
    EXPECT_EQ(running(), root);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(SceneStackTest, OnlyTheLowestRemovedSceneDecidesTheTransition) {
    QvScene* a = named("A");
    QvScene* b = named("B");
    QvScene* c = named("C");
    QvScene* d = named("D");
    // The kinds are set by hand because build() pushes plainly. Each differs, so the transition
    // seen tells whose kind was used.
    b->setTransition(QvScene::PAGE_FORWARD);
    c->setTransition(QvScene::SLIDE_IN_LEFT);
    d->setTransition(QvScene::SLIDE_IN_TOP);
    build({a, b, c, d});
    EXPECT_EQ(b->getTransition(), QvScene::PAGE_FORWARD);  // a plain push keeps the kind

    // The level is the number of scenes left. Going from 4 to 1 removes D, C and B; B is the
    // lowest, and its PAGE_FORWARD gives the backwards page turn, while the slides of C and D play
    // no part.
    qv_scenePopToLevel(1);
    EXPECT_EQ(qv_getNewestSceneForMenu(), a);
    harness_.step();
    auto* page = dynamic_cast<TransitionPageTurn*>(running());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isBackwards());
    EXPECT_EQ(page->getInScene(), a);
    settle();
    EXPECT_EQ(running(), a);
    ASSERT_EQ(stack().size(), 1u);
}

TEST_F(SceneStackTest, UnknownKindAndForeignScenePopPlainly) {
    QvScene* a = named("A");
    QvScene* b = named("B");
    // A kind with no reverse transition: the pop must fall back to a plain one, showing A after
    // one frame.
    b->setTransition(static_cast<QvScene::TRANSITION>(9));
    build({a, b});
    qv_scenePop();
    harness_.step();
    EXPECT_EQ(running(), a);

    // A plain engine scene is no QvScene and carries no kind, yet popping it must still hand the
    // newest scene back to A.
    Scene* foreign = Scene::create();
    qv_scenePush(foreign);
    harness_.step();
    qv_scenePop();
    EXPECT_EQ(qv_getNewestSceneForMenu(), a);
    harness_.step();
    EXPECT_EQ(running(), a);
}

// [SECTION] Kinds on replace

TEST_F(SceneStackTest, ReplaceInheritsTheRunningKind) {
    QvScene* a = named("A");
    a->setTransition(QvScene::SLIDE_IN_TOP);
    harness_.runScene(a);

    QvScene* b = named("B");
    b->setTransition(QvScene::PAGE_BACKWARD);
    // With true, the kind of the running scene A overwrites the one B was given; with false, as
    // for C below, the new scene keeps its own.
    qv_sceneReplace(b, true);
    EXPECT_EQ(b->getTransition(), QvScene::SLIDE_IN_TOP);
    EXPECT_EQ(qv_getNewestSceneForMenu(), b);
    harness_.step();

    QvScene* c = named("C");
    c->setTransition(QvScene::PAGE_BACKWARD);
    qv_sceneReplace(c, false);
    EXPECT_EQ(c->getTransition(), QvScene::PAGE_BACKWARD);
    harness_.step();
    EXPECT_EQ(running(), c);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(SceneStackTest, ReplaceDuringATransitionGivesNone) {
    QvScene* a = named("A");
    a->setTransition(QvScene::SLIDE_IN_TOP);
    harness_.runScene(a);
    QvScene* b = named("B");
    // A full second, so that the transition is still playing when C replaces it one frame later.
    qv_sceneReplaceSlideInLeft(b, false, 1.f);
    EXPECT_EQ(b->getTransition(), QvScene::SLIDE_IN_LEFT);
    EXPECT_EQ(qv_getNewestSceneForMenu(), b);  // the scene, not its wrapper
    harness_.step();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(running()), nullptr);

    QvScene* c = named("C");
    c->setTransition(QvScene::PAGE_FORWARD);
    // The running scene is now the transition wrapper. C ends up with NONE, neither its own
    // PAGE_FORWARD nor the SLIDE_IN_LEFT of B.
    qv_sceneReplace(c, true);
    EXPECT_EQ(c->getTransition(), QvScene::NONE);
    settle();
    EXPECT_EQ(running(), c);
}

TEST_F(SceneStackTest, ReplaceWithTransitionSetsOrInheritsItsKind) {
    QvScene* a = named("A");
    a->setTransition(QvScene::SLIDE_IN_BOTTOM);
    harness_.runScene(a);

    QvScene* b = named("B");
    // The transition shown and the kind stored are separate: B arrives by a forward page turn but
    // keeps A's SLIDE_IN_BOTTOM, the kind a later pop goes by.
    qv_sceneReplacePageForward(b, true, 0.1f);
    EXPECT_EQ(b->getTransition(), QvScene::SLIDE_IN_BOTTOM);
    harness_.step();
    auto* page = dynamic_cast<TransitionPageTurn*>(running());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isBackwards());
    EXPECT_FLOAT_EQ(page->getDuration(), 0.1f);
    settle();
    EXPECT_EQ(running(), b);
    EXPECT_EQ(stack().size(), 1u);
}

// [SECTION] Pops by count and name

TEST_F(SceneStackTest, PopToClassStopsAtTheUpperOfTwoEqualNames) {
    QvScene* a = named("PageMain");
    QvScene* b = named("PageDup");
    QvScene* c = named("PageDup");
    QvScene* d = named("PageTop");
    build({a, b, c, d});

    // A name that isn't on the stack leaves it as it is.
    __qv_scenePopToClass("PageNone");
    __qv_scenePopToClass("PageTop");  // the top itself: nothing
    harness_.step();
    EXPECT_EQ(stack().size(), 4u);

    // The search meets C before B, so D alone is removed and 3 scenes stay; stopping at B would
    // leave 2.
    __qv_scenePopToClass("PageDup");
    EXPECT_EQ(qv_getNewestSceneForMenu(), c);
    harness_.step();
    ASSERT_EQ(stack().size(), 3u);
    EXPECT_EQ(running(), c);
}

TEST_F(SceneStackTest, PopBackAndOutOfRangeLevels) {
    QvScene* a = named("A");
    QvScene* b = named("B");
    QvScene* c = named("C");
    build({a, b, c});

    // Removing 3 or 4 of three scenes would leave none, and levels 3 and 7 aren't below the
    // present height, so all four calls are ignored and nothing is pending at the next frame.
    qv_scenePopBack(3);
    qv_scenePopBack(4);
    qv_scenePopToLevel(3);
    qv_scenePopToLevel(7);
    harness_.step();
    EXPECT_EQ(stack().size(), 3u);
    EXPECT_EQ(qv_getNewestSceneForMenu(), c);

    qv_scenePopBack(2);
    harness_.step();
    EXPECT_EQ(running(), a);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(SceneStackTest, PopToRootKeepsTheBottomScene) {
    QvScene* a = named("A");
    build({a, named("B"), named("C")});
    qv_scenePopToRoot();
    harness_.step();
    EXPECT_EQ(running(), a);
    EXPECT_EQ(stack().size(), 1u);
}

TEST_F(SceneStackTest, LevelsBelowOneAreLogged) {
    std::vector<std::string> lines;
    // The sink holds lines by reference, so it must not be called once this test body has
    // returned.
    qv_platformLogSetSink([&](int, const char*, const char* text) { lines.push_back(text); });
    build({named("PageMain"), named("PageLevelBag")});

    // A negative level is logged and otherwise ignored, while level 0 is logged and also ends the
    // application. The negative one therefore has to come first, while hasEnded() can still be
    // false.
    qv_scenePopToLevel(-1);
    harness_.step();
    ASSERT_EQ(lines.size(), 1u);
    // The message lists the stack from the bottom up. It is searched for rather than compared
    // whole, so text around it doesn't matter.
    EXPECT_NE(lines[0].find("超出场景栈界限level=-1：PageMain,PageLevelBag\r\n"), std::string::npos)
        << lines[0];
    EXPECT_FALSE(engine::Director::getInstance().hasEnded());
    EXPECT_EQ(stack().size(), 2u);

    qv_scenePopToLevel(0);
    harness_.step();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("超出场景栈界限level=0：PageMain,PageLevelBag"), std::string::npos);
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
}

TEST_F(SceneStackTest, PoppingTheLastSceneEndsTheApplication) {
    build({named("Only")});
    qv_scenePop();
    harness_.step();
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
}

// [SECTION] Queries

TEST_F(SceneStackTest, StackStringAndCanPop) {
    QvScene* a = named("PageMain");
    harness_.runScene(a);
    EXPECT_TRUE(qv_sceneCanPop("PageMain"));  // the running scene itself counts
    // A plain engine scene has no scene name. It shows as "*null" in the string, but that
    // placeholder can't be used as a name to pop to.
    qv_scenePush(Scene::create());
    harness_.step();
    qv_scenePush(named("PageGame"));
    harness_.step();

    EXPECT_EQ(qv_sceneGetSceneStackString(), "PageMain,*null,PageGame");
    EXPECT_TRUE(qv_sceneCanPop("PageGame"));
    EXPECT_FALSE(qv_sceneCanPop("pagegame"));
    EXPECT_FALSE(qv_sceneCanPop("*null"));
    // The addresses are compared because the function must return the director's own slot by
    // reference, not a copy of the pointer.
    EXPECT_EQ(&qv_sceneGetRunning(), &engine::Director::getInstance().runningSceneSlot());
    EXPECT_EQ(qv_sceneGetRunning(), running());
}

// [SECTION] QvScene

TEST(QvSceneTest, DefaultsNameAndCloning) {
    EngineHarness harness;
    // The create() call must stay on the very next line; anything put between the two, even a
    // comment, breaks the creation line check below.
    const int createLine = __LINE__ + 1;
    QvScene* scene = QvScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->getSceneName(), "<null>");
    EXPECT_EQ(scene->getTransition(), QvScene::NONE);
    // Development builds record where the scene was made.
    std::error_code error;
    // Compares the files rather than the path strings, since one file can be spelled in several
    // ways. An error yields false instead of an exception.
    EXPECT_TRUE(std::filesystem::equivalent(scene->getCreationFile(), __FILE__, error))
        << scene->getCreationFile();
    EXPECT_EQ(scene->getCreationLine(), createLine);
    // Without a clone callback the call goes to an empty std::function, which throws.
    EXPECT_THROW(scene->cloneScene(), std::bad_function_call);

    int calls = 0;
    scene->setCloneCallback([&calls] {
        ++calls;
        QvScene* fresh = QvScene::create();
        fresh->setSceneName("PageHelp");
        return fresh;
    });
    QvScene* copy = scene->cloneScene();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, scene);
    EXPECT_STREQ(copy->getSceneName(), "PageHelp");
    // Cloning through the engine's interface must reach the same callback. With the cloneScene()
    // call above that makes 2 calls; the one that threw ran no callback.
    engine::Clonable* viaInterface = static_cast<const engine::Clonable*>(scene)->clone();
    EXPECT_NE(dynamic_cast<QvScene*>(viaInterface), nullptr);
    EXPECT_EQ(calls, 2);
}

}  // namespace

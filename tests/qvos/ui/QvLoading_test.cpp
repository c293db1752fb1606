// The loading screen on the engine harness at fixed dt: one task per frame with the bar after
// each, the replacement by the next scene (inheriting the transition kind), the clone built
// from the last lists, the bar's layout on the visible area, and empty callables.

#include "qvos/ui/QvLoading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/qv_scene.h"
#include "qvos/ui/qv_screen.h"
#include "tests/qvos/core/RecordingHost.h"

namespace {

using engine::testing::EngineHarness;

QvLoading* layerOf(QvScene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<QvLoading*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

std::string runningName() {
    auto* scene = dynamic_cast<QvScene*>(engine::Director::getInstance().getRunningScene());
    return scene ? scene->getSceneName() : "(not a QvScene)";
}

QvScene* namedScene(const std::string& name) {
    QvScene* scene = QvScene::create();
    scene->setSceneName(name);
    return scene;
}

class QvLoadingTest : public ::testing::Test {
protected:
    // Tasks that append their number to the log; the next scene is "Next".
    QvScene* loadingWith(int taskCount) {
        std::vector<QvLoading::Task> tasks;
        for (int i = 0; i < taskCount; ++i) {
            tasks.push_back([this, i] { log_.push_back(i); });
        }
        return QvLoading::createScene(tasks, [this] {
            ++built_;
            return namedScene("Next");
        });
    }

    // A 1000 × 600 frame fitted to 1280 × 720 without borders: 1200 × 720 design points are
    // visible, starting at x = 40.
    EngineHarness harness_{engine::Size{1000.f, 600.f}, engine::Size{1280.f, 720.f}};
    std::vector<int> log_;
    int built_ = 0;
};

TEST_F(QvLoadingTest, RunsOneTaskPerFrameThenReplacesItself) {
    QvScene* scene = loadingWith(4);
    EXPECT_STREQ(scene->getSceneName(), "QvLoading");
    QvLoading* layer = layerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getQvScene(), scene);
    scene->setTransition(QvScene::SLIDE_IN_TOP);
    harness_.runScene(scene);
    EXPECT_EQ(layer->getBarFill()->getPercentage(), 0.f);

    const float expected[] = {25.f, 50.f, 75.f, 100.f};
    for (int frame = 0; frame < 4; ++frame) {
        harness_.step();
        EXPECT_EQ(log_.size(), static_cast<size_t>(frame + 1));
        EXPECT_FLOAT_EQ(layer->getBarFill()->getPercentage(), expected[frame]);
        EXPECT_EQ(runningName(), "QvLoading");
    }
    EXPECT_EQ(built_, 0);
    EXPECT_EQ(log_, (std::vector<int>{0, 1, 2, 3}));

    harness_.step();
    EXPECT_EQ(built_, 1);
    EXPECT_EQ(runningName(), "Next");
    auto* next = dynamic_cast<QvScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTransition(), QvScene::SLIDE_IN_TOP);

    harness_.step(3);
    EXPECT_EQ(built_, 1) << "the next scene is built once";
    EXPECT_EQ(log_.size(), 4u);
}

TEST_F(QvLoadingTest, WithoutTasksTheNextSceneComesAtTheFirstFrame) {
    harness_.runScene(loadingWith(0));
    EXPECT_EQ(built_, 0);
    harness_.step();
    EXPECT_EQ(built_, 1);
    EXPECT_EQ(runningName(), "Next");
}

// The clone is a fresh loading screen over the last lists given to any loading layer.
TEST_F(QvLoadingTest, CloneRunsTheLastListsAgain) {
    QvScene* first = loadingWith(2);
    first->retain();
    QvScene* clone = first->cloneScene();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, first);
    EXPECT_STREQ(clone->getSceneName(), "QvLoading");
    first->release();

    harness_.runScene(clone);
    harness_.step(3);
    EXPECT_EQ(log_, (std::vector<int>{0, 1}));
    EXPECT_EQ(built_, 1);
    EXPECT_EQ(runningName(), "Next");
}

// The bar spans the visible width along its bottom edge.
TEST_F(QvLoadingTest, BarLiesAlongTheBottomOfTheVisibleArea) {
    QvScene* scene = loadingWith(1);
    QvLoading* layer = layerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 1280.f);
    EXPECT_EQ(layer->getContentSize().height, 720.f);

    engine::Sprite* track = layer->getBarTrack();
    engine::ProgressTimer* fill = layer->getBarFill();
    ASSERT_NE(track, nullptr);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(track->getTexture(), nullptr);
    EXPECT_EQ(track->getTexture()->getPixelsWide(), 128);
    EXPECT_EQ(track->getTexture()->getPixelsHigh(), 16);
    ASSERT_NE(fill->getSprite()->getTexture(), nullptr);
    EXPECT_NE(fill->getSprite()->getTexture(), track->getTexture());
    for (engine::Node* part :
         {static_cast<engine::Node*>(track), static_cast<engine::Node*>(fill)}) {
        EXPECT_FLOAT_EQ(part->getPositionX(), 640.f);
        EXPECT_FLOAT_EQ(part->getPositionY(), 8.f);
        EXPECT_FLOAT_EQ(part->getScaleX(), 1200.f / 128.f);
        EXPECT_FLOAT_EQ(part->getScaleY(), 1.f);
        // The scaled bar covers the visible width exactly.
        const engine::Rect box = part->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), 40.f, 1e-3f);
        EXPECT_NEAR(box.getMaxX(), 1240.f, 1e-3f);
        EXPECT_NEAR(box.getMinY(), 0.f, 1e-3f);
    }
    EXPECT_EQ(fill->getMidpoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(fill->getBarChangeRate(), engine::Vec2(1.f, 0.f));
}

// An empty callable would throw out of the frame loop; an empty task is skipped but still
// counts, and without a next-scene callable the loading screen stays where it is. Either is
// an authoring error and shows a message box as well as the log line.
TEST_F(QvLoadingTest, EmptyCallablesNeitherThrowNorStopTheOthersAndAreReported) {
    RecordingHost host;
    int ran = 0;
    QvScene* withEmptyTask = QvLoading::createScene({QvLoading::Task(), [&ran] { ++ran; }},
                                                    [] { return namedScene("Next"); });
    QvLoading* layer = layerOf(withEmptyTask);
    EXPECT_NO_THROW(layer->update(EngineHarness::kFrameDt));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(host.calls, (std::vector<RecordingHost::Call>{
                              {"doMsgBoxOnGL", {"QvLoading", "task 0 is empty, skipped"}}}));
    layer->update(EngineHarness::kFrameDt);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(layer->getBarFill()->getPercentage(), 100.f);
    EXPECT_EQ(host.calls.size(), 1u) << "a task that is there reports nothing";

    host.calls.clear();
    QvScene* withoutNext = QvLoading::createScene({}, QvLoading::NextSceneFunc());
    EXPECT_NO_THROW(layerOf(withoutNext)->update(EngineHarness::kFrameDt));
    EXPECT_EQ(host.calls, (std::vector<RecordingHost::Call>{
                              {"doMsgBoxOnGL", {"QvLoading", "no next scene to build"}}}));
}

}  // namespace

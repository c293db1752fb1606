#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace actiontest {

// A running scene on the null renderer; nodes added to it run their actions at once. Frames
// are counted from 1, the first frame stepped after an action was started.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<testing::EngineHarness>();
        scene_ = Scene::create();
        harness_->runScene(scene_);
    }
    void TearDown() override { harness_.reset(); }

    Node* addNode(const Vec2& position = Vec2{}) {
        Node* node = Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }
    void step(int frames = 1, float dt = testing::EngineHarness::kFrameDt) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            harness_->stepWithDt(dt);
        }
    }
    // Steps until the node has no action left; the number of frames that took, or -1 when it
    // still runs after `limit` frames.
    int framesUntilIdle(Node* node, float dt, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            step(1, dt);
            if (node->getNumberOfRunningActions() == 0) {
                return i;
            }
        }
        return -1;
    }

    std::unique_ptr<testing::EngineHarness> harness_;
    Scene* scene_ = nullptr;
    int frame_ = 0;
};

inline void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace actiontest
}  // namespace engine

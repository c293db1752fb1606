// Handing a claimed touch from one listener to another in the middle of a gesture, driven by
// real touches through the GL view: what each listener hears, in which order and at which
// points, when the new owner accepts and when it declines.

#include "qvos/ui/qv_event.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Touch;
using engine::Vec2;

std::string at(const Touch* touch) {
    std::ostringstream out;
    out << "(" << touch->getLocation().x << "," << touch->getPreviousLocation().x << ") ";
    return out.str();
}

// Two full-screen layers, each with a listener that logs what it hears as
// "<who> <what>(<x>,<previous x>)". `over` is drawn last, so it hears touches first and
// swallows what it claims; a move to x = 150 makes it offer the touch to `under`.
class ChangeOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        underLayer_ = engine::Layer::create();
        overLayer_ = engine::Layer::create();
        scene->addChild(underLayer_);
        scene->addChild(overLayer_);
        under_ = listen(underLayer_, "under", &underAccepts_);
        over_ = listen(overLayer_, "over", nullptr);
        over_->setSwallowTouches(true);
        over_->onTouchMoved = [this](Touch* touch, engine::Event*) {
            log_ += "over moved" + at(touch);
            if (touch->getLocation().x == 150.f) {
                changed_ = qv_eventChangeOwner(under_, touch, over_);
                log_ += "then" + at(touch);
            }
        };
        harness_.runScene(scene);
    }

    EventListenerTouchOneByOne* listen(engine::Layer* layer, const std::string& who,
                                       const bool* accepts) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, who, accepts](Touch* touch, engine::Event*) {
            log_ += who + " began" + at(touch);
            return accepts ? *accepts : true;
        };
        listener->onTouchMoved = [this, who](Touch* touch, engine::Event*) {
            log_ += who + " moved" + at(touch);
        };
        listener->onTouchEnded = [this, who](Touch* touch, engine::Event*) {
            log_ += who + " ended" + at(touch);
        };
        listener->onTouchCancelled = [this, who](Touch* touch, engine::Event*) {
            log_ += who + " cancelled" + at(touch);
        };
        engine::Director::getInstance()
            .getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, layer);
        return listener;
    }

    void gesture() {
        harness_.press({100, 300});
        harness_.move({120, 300});
        harness_.move({150, 300});
        harness_.move({170, 300});
        harness_.release({170, 300});
    }

    engine::testing::EngineHarness harness_;
    engine::Layer* underLayer_ = nullptr;
    engine::Layer* overLayer_ = nullptr;
    EventListenerTouchOneByOne* under_ = nullptr;
    EventListenerTouchOneByOne* over_ = nullptr;
    bool underAccepts_ = true;
    bool changed_ = false;
    std::string log_;
};

TEST_F(ChangeOwnerTest, ListenersAreFoundByTheirNode) {
    EXPECT_EQ(qv_eventGetSceneGraphPriorityOneByOneListener(underLayer_), under_);
    EXPECT_EQ(qv_eventGetSceneGraphPriorityOneByOneListener(overLayer_), over_);
    EXPECT_EQ(qv_eventGetSceneGraphPriorityOneByOneListener(engine::Layer::create()), nullptr);
    EXPECT_EQ(qv_eventGetSceneGraphPriorityOneByOneListener(nullptr), nullptr);
}

TEST_F(ChangeOwnerTest, AnAcceptedTouchBeginsAtItsStartMovesTwiceAndStaysWithItsNewOwner) {
    gesture();
    EXPECT_TRUE(changed_);
    EXPECT_EQ(log_,
              "over began(100,100) over moved(120,100) over moved(150,120) "
              // Offered as a touch that has not moved yet...
              "under began(100,100) over cancelled(100,100) "
              // ...then moved to the previous and to the current point.
              "under moved(120,100) under moved(150,120) then(150,120) "
              // From now on only the new owner hears it.
              "under moved(170,150) under ended(170,170) ");
    EXPECT_TRUE(over_->getClaimedTouches().empty());
    EXPECT_TRUE(under_->getClaimedTouches().empty());
}

TEST_F(ChangeOwnerTest, ADeclinedTouchGetsItsPointsBackAndStaysWithItsOwner) {
    underAccepts_ = false;
    gesture();
    EXPECT_FALSE(changed_);
    EXPECT_EQ(log_,
              "over began(100,100) over moved(120,100) over moved(150,120) "
              "under began(100,100) then(150,120) "
              "over moved(170,150) over ended(170,170) ");
}

TEST_F(ChangeOwnerTest, ANewOwnerWithoutABeganHandlerIsNotAsked) {
    EventListenerTouchOneByOne* deaf = EventListenerTouchOneByOne::create();
    deaf->onTouchMoved = [this](Touch*, engine::Event*) { log_ += "deaf moved "; };
    under_ = deaf;
    gesture();
    EXPECT_FALSE(changed_);
    EXPECT_EQ(log_,
              "over began(100,100) over moved(120,100) over moved(150,120) then(150,120) "
              "over moved(170,150) over ended(170,170) ");
}

}  // namespace

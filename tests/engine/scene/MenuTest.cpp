/*
 * Drives a menu with simulated presses, moves, releases and cancels, and checks which item
 * reactions follow and in what order. The fixture places one logging item at the screen's centre;
 * touches go in through the harness, and the item appends its state changes and its activation to
 * a log that is compared with an expected sequence. Touches the menu should refuse are checked
 * from the other side, with a counting listener on a node drawn below the menu.
 */
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineHarness.h"

namespace engine {
namespace {

using testing::EngineHarness;

// Each call makes a separate node, so an item's normal, selected and disabled looks can be told
// apart by visibility although they share one size.
Node* image(float w, float h) {
    Node* node = Node::create();
    node->setContentSize({w, h});
    return node;
}

// A menu item whose state changes are logged.
class LoggingItem : public MenuItemSprite {
public:
    // The callback copies the log pointer and the name, so its entry does not depend on later
    // changes to the item. The log itself is not copied and must outlive the item's last logged
    // call.
    static LoggingItem* create(std::vector<std::string>* log, const std::string& name) {
        LoggingItem* item = new LoggingItem();
        item->log_ = log;
        item->setName(name);
        return autoreleaseIfInitialised(
            item,
            item->initWithNormalSprite(image(100, 50), image(100, 50), image(100, 50),
                                       [log, name](Ref*) { log->push_back(name + ".callback"); }));
    }
    // Logs first, so the entry precedes anything the base call sets off. The base call has to
    // stay: the tests also read isSelected() and the visible image.
    void selected() override {
        log_->push_back(getName() + ".selected");
        MenuItemSprite::selected();
    }
    void unselected() override {
        log_->push_back(getName() + ".unselected");
        MenuItemSprite::unselected();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class MenuTest : public ::testing::Test {
protected:
    // The scene is already running when the menu is added, so the menu enters at once and can take
    // touches without a further step.
    void SetUp() override {
        scene_ = Scene::create();
        harness_.runScene(scene_);
        item_ = LoggingItem::create(&log_, "item");
        menu_ = Menu::createWithArray({item_});  // item at the screen's centre
        scene_->addChild(menu_);
    }

    // Centre of the item on screen, and a point well off it.
    const Vec2 on_{640, 360};
    // The item is 100 by 50 around (640, 360), covering x 590 to 690 and y 335 to 385, so this
    // point is 115 above its top edge.
    const Vec2 off_{640, 500};

    // Declared before harness_ and therefore destroyed after it, because items keep a raw pointer
    // to this log.
    std::vector<std::string> log_;
    EngineHarness harness_;
    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    LoggingItem* item_ = nullptr;
};

TEST_F(MenuTest, TapSelectsThenUnselectsThenActivates) {
    harness_.press(on_);
    EXPECT_EQ(menu_->getState(), Menu::State::TrackingTouch);
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(item_->getSelectedImage()->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    harness_.release(on_);
    // The press yields the first entry, the release the other two. Unselecting comes before the
    // callback, so user code runs with the item already released.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"item.selected", "item.unselected", "item.callback"}));
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
}

TEST_F(MenuTest, MovingOffUnselectsAndBackReselects) {
    harness_.press(on_);
    harness_.move(off_);
    EXPECT_FALSE(item_->isSelected());
    // This is (680, 380), 10 inside the right edge and 5 inside the top one.
    harness_.move(on_ + Vec2{40, 20});  // still inside: edges count
    EXPECT_TRUE(item_->isSelected());
    harness_.release(on_);
    // Press, move off and move back give one entry each; the release adds the final pair.
    EXPECT_EQ(log_, (std::vector<std::string>{"item.selected", "item.unselected", "item.selected",
                                              "item.unselected", "item.callback"}));
}

TEST_F(MenuTest, ReleasingOffTheItemOrCancellingActivatesNothing) {
    harness_.press(on_);
    harness_.move(off_);
    harness_.release(off_);
    // A different finger can only be taken here because the release off the item returned the menu
    // to Waiting.
    harness_.press(on_, 1);
    harness_.cancel(on_, 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"item.selected", "item.unselected", "item.selected",
                                              "item.unselected"}));
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
}

struct RefusalCase {
    const char* name;
    // Runs once the menu is in the scene but before the tap, so a case can alter the item, the
    // menu or the tree above it.
    std::function<void(Menu*, MenuItem*, Scene*)> arrange;
    Vec2 point{640, 360};  // on the item unless the case says otherwise
};

TEST_F(MenuTest, RefusedTouchesFallThroughToWhatLiesBelow) {
    const RefusalCase cases[] = {
        {"item disabled", [](Menu*, MenuItem* item, Scene*) { item->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* item, Scene*) { item->setVisible(false); }},
        {"menu disabled", [](Menu* menu, MenuItem*, Scene*) { menu->setEnabled(false); }},
        {"menu hidden", [](Menu* menu, MenuItem*, Scene*) { menu->setVisible(false); }},
        {"ancestor hidden",
         [](Menu* menu, MenuItem*, Scene* scene) {
             Node* holder = Node::create();
             // Keeps a reference of the test's own while the menu has no parent, as removal gives
             // up the one held by the scene.
             menu->retain();
             menu->removeFromParentAndCleanup(false);
             holder->addChild(menu);
             menu->release();
             scene->addChild(holder, 1);
             holder->setVisible(false);
         }},
        {"touch beside the item", [](Menu*, MenuItem*, Scene*) {}, Vec2{700, 360}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log, harness and scene per case keep one case's changes from reaching the next.
        std::vector<std::string> log;
        EngineHarness harness;
        Scene* scene = Scene::create();
        harness.runScene(scene);
        // A swallowing catcher drawn below the menu.
        Node* below = Node::create();
        scene->addChild(below, -1);
        int caught = 0;
        auto* catcher = EventListenerTouchOneByOne::create();
        catcher->setSwallowTouches(true);
        // Counts the touch and returns true in one expression, so the catcher claims whatever
        // reaches it.
        catcher->onTouchBegan = [&](Touch*, Event*) { return ++caught > 0; };
        Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            catcher, below);

        LoggingItem* item = LoggingItem::create(&log, "item");
        Menu* menu = Menu::createWithArray({item});
        scene->addChild(menu);
        c.arrange(menu, item, scene);
        harness.tap(c.point);
        EXPECT_TRUE(log.empty());
        // The count must be exactly one: zero would mean the menu swallowed the touch without
        // reacting to it.
        EXPECT_EQ(caught, 1);
    }
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedAndASecondTouchIsNotTaken) {
    int caught = 0;
    Node* below = Node::create();
    scene_->addChild(below, -1);
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&](Touch*, Event*) { return ++caught > 0; };
    Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(catcher,
                                                                                         below);

    harness_.press(on_, 0);
    EXPECT_EQ(caught, 0);
    harness_.press(on_, 1);  // the menu is tracking the first finger
    EXPECT_EQ(caught, 1);
    // Lifting the second finger over the item must not activate it; only the first finger's
    // release may, which is why the log holds a single callback.
    harness_.release(on_, 1);
    harness_.release(on_, 0);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"item.selected", "item.unselected", "item.callback"}));
}

TEST_F(MenuTest, TheTopmostOfOverlappingMenusWins) {
    LoggingItem* upper = LoggingItem::create(&log_, "upper");
    // Both items are centred and write to the same log, so any "item" entry would show that the
    // lower menu also reacted.
    scene_->addChild(Menu::createWithArray({upper}), 1);
    harness_.tap(on_);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"upper.selected", "upper.unselected", "upper.callback"}));
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    // Replaces the logging callback, so "item.callback" is not expected here. The menu is removed
    // while it is still handling the release that called this.
    item_->setCallback([this](Ref*) {
        log_.push_back("removing");
        menu_->removeFromParent();
    });
    harness_.tap(on_);
    // Lets frames complete after the removal, so that trouble from a menu going away during its
    // own callback would show up.
    harness_.step(2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(log_.back(), "removing");
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledLook) {
    item_->setEnabled(false);
    EXPECT_TRUE(item_->getDisabledImage()->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    item_->setEnabled(true);
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
}

}  // namespace
}  // namespace engine

/*
 * Turns a touch into the selection and activation of one child item. Init registers a listener
 * whose callbacks forward to the four touch handlers, and these share state_ and selectedItem_. A
 * touch must be claimed by onTouchBegan before the move, end and cancel handlers do anything.
 * Removing the selected child or leaving the scene clears the selection, so the unretained pointer
 * is not followed later.
 */
#include "engine/scene/Menu.h"

#include <cassert>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    return autoreleaseIfInitialised(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    enabled_ = true;
    state_ = State::Waiting;
    // Items are placed relative to the menu's corner, which stands at the screen's centre.
    Size win = Director::getInstance().getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    // With a 960 by 640 window the menu's corner lands at (480, 320), so an item at (0, 0) is
    // centred on the screen.
    setPosition(win.width / 2.f, win.height / 2.f);
    int z = 0;
    for (MenuItem* item : items) {
        // Items get z orders 0, 1, 2 and so on, so a later item is drawn above an earlier one and
        // wins the touch where they overlap.
        addChild(item, z++);
    }

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // The callbacks capture a bare this; Node's destructor asks the dispatcher to remove the
    // listeners of this target. The handlers are virtual, so a subclass override is reached
    // through the same listener.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(touchListener_, this);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    // The shorter overloads also end up here, because Node forwards them to this virtual one. With
    // asserts compiled out another node type is accepted, and getItemForTouch then skips it.
    assert(dynamic_cast<MenuItem*>(child) && "a menu holds only menu items");
    Layer::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    assert(dynamic_cast<MenuItem*>(child) && "a menu holds only menu items");
    Layer::addChild(child, localZOrder, name);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Cleared before the base call, which may release the last reference. Tracking goes on with no
    // selection, and a later move can select another item.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Back to Waiting even if the touch's end never arrives; otherwise onTouchBegan would refuse
    // later touches.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) {
            selectedItem_->unselected();
            selectedItem_ = nullptr;
        }
        state_ = State::Waiting;
    }
    Layer::onExit();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    // Topmost first: children are drawn in order, so walk them backwards.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // Testing in the item's own space takes account of rotation and scale. An upright 100 by
        // 40 item with its middle at world (200, 100) has its corner at (150, 80), so a touch at
        // (160, 90) becomes (10, 10) and hits.
        Vec2 local = item->convertToNodeSpace(location);
        Size size = item->getContentSize();
        if (Rect{0.f, 0.f, size.width, size.height}.containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (state_ != State::Waiting || !visible_ || !enabled_) {
        return false;
    }
    // visible_ covers only this node, so a hidden ancestor has to be looked for separately.
    for (Node* ancestor = parent_; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    // The backward walk in getItemForTouch relies on draw order, which may be stale after an add
    // or reorder.
    sortAllChildren();
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) {
        return false;
    }
    state_ = State::TrackingTouch;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch) {
        return;
    }
    MenuItem* current = getItemForTouch(touch);
    // Items are told only about changes, so a finger moving within one item causes no repeated
    // calls. A null current means the touch is over no item.
    if (current != selectedItem_) {
        if (selectedItem_) {
            selectedItem_->unselected();
        }
        selectedItem_ = current;
        if (selectedItem_) {
            selectedItem_->selected();
        }
    }
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (state_ != State::TrackingTouch) {
        return;
    }
    // The activation may remove this menu from the scene; finish the touch first.
    retain();
    // Set before the callback runs, so an onExit triggered by it finds no touch to undo.
    state_ = State::Waiting;
    MenuItem* item = selectedItem_;
    if (item) {
        // The local pointer and extra reference are needed because the callback may remove the
        // item, which clears selectedItem_ and drops the menu's reference.
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (state_ != State::TrackingTouch) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    state_ = State::Waiting;
}

}  // namespace engine

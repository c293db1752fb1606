#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer that hands touches to its menu items. It registers one one-by-one listener at
// scene-graph priority that swallows the touches it claims, and tracks one touch at a time:
// a touch is claimed only when the menu is enabled, it and all its ancestors are visible, it is
// waiting, and the touch falls on an enabled, visible item, which becomes selected. Moving off
// the item unselects it and moving back reselects it; ending unselects, then activates;
// cancelling unselects.
class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child) override { Layer::addChild(child); }
    void addChild(Node* child, int localZOrder) override { Layer::addChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }
    EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Menu() = default;
    bool initWithArray(const std::vector<MenuItem*>& items);
    // The topmost enabled, visible item under the touch, or null.
    virtual MenuItem* getItemForTouch(Touch* touch);

    bool enabled_ = true;
    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;                     // a child, not retained separately
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // held by the dispatcher
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

// What every listener shares: its kind and listener id (which events it hears), whether it is
// enabled and paused, and how the dispatcher orders it — by a fixed priority, or (fixed
// priority 0) by the drawing order of the node it belongs to.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, CUSTOM };

    Type getType() const { return type_; }
    const std::string& getListenerId() const { return listenerId_; }

    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Scene-graph listeners are paused with their node (pause(), onExit) and resumed with it.
    bool isPaused() const { return paused_; }
    // True from the moment it is added to a dispatcher until it is removed.
    bool isRegistered() const { return registered_; }
    // 0 for a listener ordered by its node.
    int getFixedPriority() const { return fixedPriority_; }
    // The node whose drawing order places this listener; null for fixed priority.
    Node* getAssociatedNode() const { return node_; }

    // Whether the callbacks the dispatcher needs are set; a listener that is not is refused.
    virtual bool checkAvailable() const = 0;
    // A new, unregistered listener with the same callbacks and settings (autoreleased).
    virtual EventListener* clone() const = 0;

protected:
    EventListener(Type type, std::string listenerId);
    // Copies the settings that a clone keeps (enabled); registration state is never copied.
    void copySettingsFrom(const EventListener& other) { enabled_ = other.enabled_; }

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    // Set while a removal requested during a dispatch waits to be applied.
    bool removalPending_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
};

}  // namespace engine

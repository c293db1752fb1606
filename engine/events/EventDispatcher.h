#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class EventTouch;
class EventCustom;
class Node;

// Delivers events to registered listeners in priority order: fixed negative priorities first
// (lowest first), then listeners ordered by their node (the node drawn last in the running
// scene first), then fixed positive priorities; equal priorities keep registration order.
//
// Re-entrancy: listeners may be added, removed, paused and resumed from inside a callback,
// also the listener being served. Additions and removals are recorded and applied when the
// outermost dispatch returns; a removed listener receives nothing further, and no listener is
// freed while it is in use. Pausing and resuming only flip a flag and take effect at once.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // [SECTION] Registration (each retains the listener; refused when it lacks its required
    // callback or is already registered)
    // Ordered by the node's drawing order. The listener starts paused when the node is not
    // running; the node's onEnter resumes it.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // [SECTION] Dispatch
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isDispatching() const { return dispatchDepth_ > 0; }

    // [SECTION] Look-ups
    // The registered scene-graph listeners of `node`, in registration order.
    std::vector<EventListener*> getSceneGraphListeners(const Node* node) const;
    // The first of them that is a one-by-one touch listener, or null.
    EventListenerTouchOneByOne* getSceneGraphPriorityOneByOneListener(const Node* node) const;
    bool hasEventListener(const std::string& listenerId) const;

    // [SECTION] Drawing order
    // Appends `root` and everything drawn with it in drawing order: children with negative
    // local z first, the node, then the rest, children sorted by (local z, arrival). Nodes
    // that are DrawOrderProviders describe their own part.
    static void appendDrawOrder(Node* root, std::vector<Node*>& out);
    // The plain walk of one node and its children, for DrawOrderProviders to build upon.
    static void appendDefaultDrawOrder(Node* node, std::vector<Node*>& out);

private:
    void addListener(EventListener* listener);
    // Unregisters one listener; the references to give up now go to `toRelease`, so that
    // the caller releases them only after it has finished walking the lists.
    void detachListener(EventListener* listener, std::vector<EventListener*>& toRelease);
    void removeMatching(const std::function<bool(const EventListener&)>& matches);
    // Applies the additions and removals recorded during a dispatch.
    void applyPendingChanges();
    // Registered and not waiting for a removal.
    static bool isLive(const EventListener& listener);
    // Whether a listener collected for a dispatch may still hear it.
    static bool canHear(const EventListener& listener);
    // The listeners of one id that may hear an event now, in delivery order, each retained.
    std::vector<EventListener*> collectListeners(EventListener::Type type,
                                                 const std::string& listenerId) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchCustom(EventCustom* event);
    // Drops touches that have ended from every listener's claimed list.
    void forgetTouches(const EventTouch& event);

    std::vector<EventListener*> listeners_;         // registration order, retained
    std::vector<EventListener*> pendingAdditions_;  // retained; added during a dispatch
    bool enabled_ = true;
    int dispatchDepth_ = 0;
};

}  // namespace engine

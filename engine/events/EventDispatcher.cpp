// Index of this file:
//   Registration
//   Ordering
//   Dispatch
//   Look-ups

#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director/Director.h"
#include "engine/events/DrawOrderProvider.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Holds one reference to each listener of a dispatch so that none is freed while in use.
class RetainedListeners {
public:
    // Takes over references that collectListeners has already added, so nothing is retained here;
    // the destructor gives back one per entry.
    explicit RetainedListeners(std::vector<EventListener*> listeners)
        : listeners_(std::move(listeners)) {}
    ~RetainedListeners() {
        for (EventListener* listener : listeners_) {
            listener->release();
        }
    }
    // A copy would release the same references a second time.
    RetainedListeners(const RetainedListeners&) = delete;
    RetainedListeners& operator=(const RetainedListeners&) = delete;
    const std::vector<EventListener*>& get() const { return listeners_; }

private:
    std::vector<EventListener*> listeners_;
};

// Releasing can destroy a listener and run code that changes the dispatcher, so callers pass a
// local vector and not listeners_ or pendingAdditions_.
void releaseAll(const std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
}

// Touches are compared by address, which is why a stale pointer in a claimed list would match a
// later touch at the same address.
bool contains(const std::vector<Touch*>& touches, const Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Removes every occurrence and does nothing when the touch is absent, so erasing the same touch
// twice is harmless.
void erase(std::vector<Touch*>& touches, const Touch* touch) {
    touches.erase(std::remove(touches.begin(), touches.end(), touch), touches.end());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    std::vector<EventListener*> all;
    // The member lists are emptied before anything is released, so a callback's destructor that
    // calls back into the dispatcher finds no entries. A listener removed and added again during a
    // dispatch sits in both lists with two references; it then appears twice here and is released
    // twice.
    all.swap(listeners_);
    all.insert(all.end(), pendingAdditions_.begin(), pendingAdditions_.end());
    pendingAdditions_.clear();
    for (EventListener* listener : all) {
        listener->registered_ = false;
        listener->removalPending_ = false;
        listener->node_ = nullptr;
    }
    releaseAll(all);
}

// [SECTION] Registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A refused listener is ignored silently; isRegistered() tells the caller the outcome. The
    // registered_ test also keeps a listener from being ordered in two ways at once.
    if (!listener || !node || listener->registered_ || !listener->checkAvailable()) {
        return;
    }
    // The node is kept as a plain pointer and not retained, so its listeners have to be removed
    // before it is destroyed.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 marks listeners ordered by a node. With it and a null node, collectListeners
    // would look for the listener in the drawing order and never find it.
    if (!listener || priority == 0 || listener->registered_ || !listener->checkAvailable()) {
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    // Clears a pause left from an earlier registration with a node. Resuming works by node, so a
    // fixed-priority listener that started paused could not be resumed that way.
    listener->paused_ = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 places the callback after the scene-graph listeners and after those with negative
    // priorities.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addListener(EventListener* listener) {
    // This reference belongs to the list entry. It is given back through detachListener,
    // applyPendingChanges or the destructor, whichever takes the entry out.
    listener->retain();
    listener->registered_ = true;
    if (isDispatching()) {
        // collectListeners reads listeners_ alone, so a listener added from a callback also misses
        // nested dispatches and first hears an event after the outermost one has returned.
        pendingAdditions_.push_back(listener);
    } else {
        listeners_.push_back(listener);
    }
}

void EventDispatcher::detachListener(EventListener* listener,
                                     std::vector<EventListener*>& toRelease) {
    // The pending list is searched first because a listener removed and added again in one
    // dispatch is in both lists, and its current registration is the pending one. Cancelling that
    // leaves the old entry in listeners_, still marked for removal.
    auto pending = std::find(pendingAdditions_.begin(), pendingAdditions_.end(), listener);
    if (pending != pendingAdditions_.end()) {
        pendingAdditions_.erase(pending);
        listener->registered_ = false;
        listener->node_ = nullptr;
        toRelease.push_back(listener);
        return;
    }
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    // An entry that is no longer registered is already waiting for its removal. Stopping here
    // keeps its single reference from being given up twice.
    if (it == listeners_.end() || !listener->registered_) {
        return;
    }
    listener->registered_ = false;
    // The node may be on its way out (this is called from its destructor), so forget it now.
    listener->node_ = nullptr;
    if (isDispatching()) {
        // A dispatch in progress may be walking the list; the entry goes when it ends.
        listener->removalPending_ = true;
        return;
    }
    listeners_.erase(it);
    // Claimed touches are plain pointers that may outlive their touch, so a listener that is
    // registered again later must not start with old claims.
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->getClaimedTouches().clear();
    }
    toRelease.push_back(listener);
}

void EventDispatcher::removeMatching(const std::function<bool(const EventListener&)>& matches) {
    // Matches are gathered first because detachListener erases from the lists being walked. A
    // listener present in both lists is gathered twice: the first detach cancels the pending entry
    // and clears registered_, and the second then returns without effect.
    std::vector<EventListener*> victims;
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (EventListener* listener : *list) {
            if (listener->registered_ && matches(*listener)) {
                victims.push_back(listener);
            }
        }
    }
    std::vector<EventListener*> toRelease;
    for (EventListener* listener : victims) {
        detachListener(listener, toRelease);
    }
    // Released last: a listener's callbacks may own objects whose destruction calls back here.
    releaseAll(toRelease);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    std::vector<EventListener*> toRelease;
    detachListener(listener, toRelease);
    releaseAll(toRelease);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    removeMatching([node](const EventListener& l) { return l.node_ == node; });
    if (recursive) {
        // Removing listeners can run destructors, so the loop walks its own copy of the child list
        // and does not depend on the node's list staying unchanged.
        std::vector<Node*> children = node->getChildren();
        for (Node* child : children) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeMatching([&eventName](const EventListener& l) {
        // For custom listeners the id is the event name, the same match dispatchCustom uses. The
        // type test spares a touch listener whose id happens to equal the name.
        return l.type_ == EventListener::Type::CUSTOM && l.listenerId_ == eventName;
    });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeMatching([type](const EventListener& l) { return l.type_ == type; });
}

void EventDispatcher::removeAllEventListeners() {
    removeMatching([](const EventListener&) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (EventListener* listener : *list) {
            // A removed listener has already lost its node, so an entry waiting for removal does
            // not match here.
            if (listener->node_ == node) {
                listener->paused_ = true;
            }
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            pauseEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (EventListener* listener : *list) {
            if (listener->node_ == node) {
                // Pausing is a flag and not a count: one resume undoes any number of pauses. A
                // disabled listener stays disabled, since enabled_ is separate.
                listener->paused_ = false;
            }
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            resumeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::applyPendingChanges() {
    std::vector<EventListener*> victims;
    // The stable partition keeps the survivors in registration order, which decides between equal
    // priorities. For example, A, B, C with B removed becomes A, C, followed by B as the victim.
    auto removed =
        std::stable_partition(listeners_.begin(), listeners_.end(),
                              [](const EventListener* l) { return !l->removalPending_; });
    victims.assign(removed, listeners_.end());
    listeners_.erase(removed, listeners_.end());
    for (EventListener* listener : victims) {
        listener->removalPending_ = false;
        // A listener removed and added again during the dispatch keeps its new registration.
        if (!listener->registered_) {
            if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
                static_cast<EventListenerTouchOneByOne*>(listener)->getClaimedTouches().clear();
            }
        }
    }
    // Additions go behind the survivors, so a listener that was removed and added again moves to
    // the end of the registration order.
    listeners_.insert(listeners_.end(), pendingAdditions_.begin(), pendingAdditions_.end());
    pendingAdditions_.clear();
    // Released after both lists are final. The dispatch depth is already 0 here, so a destructor
    // that adds or removes listeners changes listeners_ directly.
    releaseAll(victims);
}

// [SECTION] Ordering

void EventDispatcher::appendDrawOrder(Node* root, std::vector<Node*>& out) {
    // With no running scene the order stays empty, and scene-graph listeners then hear nothing.
    if (!root) {
        return;
    }
    // The cast is tried at each node of the walk, so a provider deep in the tree also describes
    // its own subtree. A provider must use appendDefaultDrawOrder for itself, as calling this
    // method on itself would recurse without end.
    if (auto* provider = dynamic_cast<DrawOrderProvider*>(root)) {
        provider->appendDrawOrder(out);
    } else {
        appendDefaultDrawOrder(root, out);
    }
}

void EventDispatcher::appendDefaultDrawOrder(Node* node, std::vector<Node*>& out) {
    // The same order Node::visit draws in, computed on a copy so that the walk never
    // reorders a node's children behind its back. Invisible nodes are walked too: whether a
    // hidden node reacts is its listener's decision.
    std::vector<Node*> children = node->getChildren();
    std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        return a->getLocalZOrder() != b->getLocalZOrder()
                   ? a->getLocalZOrder() < b->getLocalZOrder()
                   : a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    // Both loops share the index, so the node lands between its negative and non-negative
    // children. For node P with children A (z -1), B (z 0) and C (z 0, arrived after B), the
    // result is A, P, B, C, and touches are offered in the reverse order C, B, P, A.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        appendDrawOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i) {
        appendDrawOrder(children[i], out);
    }
}

std::vector<EventListener*> EventDispatcher::collectListeners(EventListener::Type type,
                                                              const std::string& listenerId) const {
    std::vector<EventListener*> negative, sceneGraph, positive;
    for (EventListener* listener : listeners_) {
        // The old entry of a listener that was removed and added again has registered_ set once
        // more, so removalPending_ has to be tested too. Paused and disabled listeners are kept
        // here; canHear decides about them at delivery.
        if (listener->type_ != type || listener->listenerId_ != listenerId ||
            !listener->registered_ || listener->removalPending_) {
            continue;
        }
        if (listener->fixedPriority_ < 0) {
            negative.push_back(listener);
        } else if (listener->fixedPriority_ > 0) {
            positive.push_back(listener);
        } else {
            sceneGraph.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // Ascending order in both groups: priorities 3, -1, 1 and -5 are served as -5, -1, then the
    // scene-graph listeners, then 1, 3.
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    std::vector<EventListener*> ordered = std::move(negative);
    if (!sceneGraph.empty()) {
        // Only nodes drawn in the running scene take part; the node drawn last hears first.
        std::vector<Node*> drawn;
        appendDrawOrder(Director::getInstance().getRunningScene(), drawn);
        std::unordered_map<const Node*, size_t> drawIndex;
        for (size_t i = 0; i < drawn.size(); ++i) {
            // emplace keeps the first entry, so a node that appears twice in the drawing order is
            // placed by its earlier position.
            drawIndex.emplace(drawn[i], i);
        }
        std::vector<std::pair<size_t, EventListener*>> placed;
        for (EventListener* listener : sceneGraph) {
            auto it = drawIndex.find(listener->node_);
            if (it != drawIndex.end()) {
                placed.emplace_back(it->second, listener);
            }
        }
        // A higher index means drawn later, hence the descending sort. Being stable, it leaves
        // several listeners of one node in registration order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& entry : placed) {
            ordered.push_back(entry.second);
        }
    }
    ordered.insert(ordered.end(), positive.begin(), positive.end());
    // The caller must give these references back, which RetainedListeners does at the end of the
    // dispatch.
    for (EventListener* listener : ordered) {
        listener->retain();
    }
    return ordered;
}

// [SECTION] Dispatch

bool EventDispatcher::isLive(const EventListener& listener) {
    return listener.registered_ && !listener.removalPending_;
}

// Tested right before each delivery and not at collection, so a listener that an earlier callback
// removed, paused or disabled is skipped within the same event.
bool EventDispatcher::canHear(const EventListener& listener) {
    return isLive(listener) && listener.enabled_ && !listener.paused_;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        return;
    }
    // Checked on entry alone: disabling the dispatcher from a callback does not cut short the
    // dispatch already running.
    if (!enabled_) {
        // Nobody hears the event, but an ended touch must still leave the claimed lists.
        if (event->getType() == Event::Type::TOUCH) {
            forgetTouches(*static_cast<EventTouch*>(event));
        }
        return;
    }
    // Callbacks may dispatch further events. The depth counts this nesting, so recorded changes
    // wait for the outermost call even when an inner one finishes first.
    ++dispatchDepth_;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
    if (--dispatchDepth_ == 0) {
        applyPendingChanges();
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a listener must not keep its pointer after the callback
    // returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    RetainedListeners listeners(
        collectListeners(EventListener::Type::CUSTOM, event->getEventName()));
    for (EventListener* base : listeners.get()) {
        auto* listener = static_cast<EventListenerCustom*>(base);
        if (!canHear(*listener)) {
            continue;
        }
        event->setCurrentTarget(listener->getAssociatedNode());
        // A copy, so that a callback may replace or drop its own listener's function.
        EventListenerCustom::Callback callback = listener->onEvent;
        if (callback) {
            callback(event);
        }
        // Tested after the callback, so the listener that stops the event still completes its own
        // handling.
        if (event->isStopped()) {
            break;
        }
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    RetainedListeners listeners(collectListeners(EventListener::Type::TOUCH_ONE_BY_ONE,
                                                 EventListenerTouchOneByOne::LISTENER_ID));
    const EventTouch::EventCode code = event->getEventCode();
    const std::vector<Touch*> touches = event->getTouches();
    // Each touch walks the listeners from the start, so swallowing one touch does not hide the
    // event's other touches from later listeners.
    for (Touch* touch : touches) {
        for (EventListener* base : listeners.get()) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (!canHear(*listener)) {
                continue;
            }
            event->setCurrentTarget(listener->getAssociatedNode());
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                EventListenerTouchOneByOne::BeganCallback began = listener->onTouchBegan;
                // onTouchBegan was set at registration but is a public field that may have been
                // emptied since, so it is tested before the call.
                claimed = began && began(touch, event);
                // A listener removed by its own callback does not keep the touch.
                if (claimed && isLive(*listener) &&
                    !contains(listener->getClaimedTouches(), touch)) {
                    listener->getClaimedTouches().push_back(touch);
                }
            } else if (contains(listener->getClaimedTouches(), touch)) {
                // Set even when no handler exists for this phase: a swallowing listener without
                // onTouchMoved still keeps the moves of its touch from the listeners after it.
                claimed = true;
                EventListenerTouchOneByOne::TouchCallback handler;
                switch (code) {
                    case EventTouch::EventCode::MOVED:
                        handler = listener->onTouchMoved;
                        break;
                    case EventTouch::EventCode::ENDED:
                        handler = listener->onTouchEnded;
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        handler = listener->onTouchCancelled;
                        break;
                    case EventTouch::EventCode::BEGAN:
                        break;
                }
                if (handler) {
                    handler(touch, event);
                }
                if (code == EventTouch::EventCode::ENDED ||
                    code == EventTouch::EventCode::CANCELLED) {
                    // Erased after the handler, so onTouchEnded and onTouchCancelled still find
                    // the touch in the claimed list.
                    erase(listener->getClaimedTouches(), touch);
                }
            }
            // Stopping ends the whole event, including its touches not yet walked. Those get no
            // ended or cancelled callback, but forgetTouches still takes them off the claimed
            // lists.
            if (event->isStopped()) {
                event->setCurrentTarget(nullptr);
                forgetTouches(*event);
                return;
            }
            // Ends the walk for this touch alone. An unclaimed touch goes on to the next listener
            // even if this one swallows.
            if (claimed && listener->isSwallowTouches()) {
                break;
            }
        }
    }
    event->setCurrentTarget(nullptr);
    forgetTouches(*event);
}

void EventDispatcher::forgetTouches(const EventTouch& event) {
    // An ended touch is gone for everyone, also for listeners that were paused, disabled or
    // outside the scene when it ended; otherwise a later touch that happens to reuse its
    // address would reach a listener that never claimed it.
    if (event.getEventCode() != EventTouch::EventCode::ENDED &&
        event.getEventCode() != EventTouch::EventCode::CANCELLED) {
        return;
    }
    // Pending additions are included because a listener removed and added again can still carry
    // claims from before.
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (EventListener* listener : *list) {
            if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
                auto& claimed =
                    static_cast<EventListenerTouchOneByOne*>(listener)->getClaimedTouches();
                for (Touch* touch : event.getTouches()) {
                    erase(claimed, touch);
                }
            }
        }
    }
}

// [SECTION] Look-ups

std::vector<EventListener*> EventDispatcher::getSceneGraphListeners(const Node* node) const {
    std::vector<EventListener*> found;
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (EventListener* listener : *list) {
            // A registered listener with fixed priority 0 has a node, so a null node finds
            // nothing.
            if (listener->registered_ && listener->fixedPriority_ == 0 && listener->node_ == node) {
                found.push_back(listener);
            }
        }
    }
    return found;
}

EventListenerTouchOneByOne* EventDispatcher::getSceneGraphPriorityOneByOneListener(
    const Node* node) const {
    for (EventListener* listener : getSceneGraphListeners(node)) {
        if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE) {
            return static_cast<EventListenerTouchOneByOne*>(listener);
        }
    }
    return nullptr;
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    for (const auto* list : {&listeners_, &pendingAdditions_}) {
        for (const EventListener* listener : *list) {
            // Paused, disabled and pending listeners count as well, so a true result does not mean
            // that an event dispatched now would be heard.
            if (listener->registered_ && listener->listenerId_ == listenerId) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine

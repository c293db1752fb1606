#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// One running action. `serial` is the update in which it was added, so that an action added
// while the manager is updating waits for the next frame.
struct ActionManager::Element {
    struct Entry {
        Action* action;  // retained; null once removed during an update
        unsigned long long serial;
    };

    Node* target = nullptr;  // retained while the element is live; never touched once dead
    std::vector<Entry> actions;
    size_t liveActions = 0;
    bool paused = false;
    // Set when the element lost its last action; it leaves elements_ at the next collection.
    bool dead = false;
};

namespace {

// Drops references collected during a removal. Releasing may destroy an action or a node whose
// destructor calls back into the manager, so this runs only once the manager's own structures
// are consistent again.
void releaseAll(std::vector<Ref*>& refs) {
    for (Ref* ref : refs) {
        ref->release();
    }
    refs.clear();
}

}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    updating_ = false;
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = find(target);
    if (element) {
        for (const Element::Entry& entry : element->actions) {
            if (entry.action == action) {
                assert(!"ActionManager::addAction: the action is already running on this target");
                return;
            }
        }
    } else {
        elements_.push_back(std::make_unique<Element>());
        element = elements_.back().get();
        element->target = target;
        element->paused = paused;
        target->retain();
        index_[target] = element;
    }
    action->retain();
    element->actions.push_back({action, updateSerial_});
    ++element->liveActions;
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, size_t index, std::vector<Ref*>& released) {
    Action* action = element.actions[index].action;
    if (!action) {
        return;
    }
    if (updating_) {
        element.actions[index].action = nullptr;
        garbage_ = true;
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    --element.liveActions;
    released.push_back(action);
    if (element.liveActions == 0) {
        retireElement(element, released);
    }
    // Stopping tells the action (and the parts of a composite that may be mid-step) that it
    // no longer runs, so a sequence interrupted by its own call does not go on stepping.
    action->stop();
}

void ActionManager::retireElement(Element& element, std::vector<Ref*>& released) {
    if (element.dead) {
        return;
    }
    element.dead = true;
    garbage_ = true;
    index_.erase(element.target);
    released.push_back(element.target);
    if (!updating_) {
        collectGarbage();
    }
}

void ActionManager::removeAllActions() {
    std::vector<Ref*> released;
    std::vector<Node*> targets;
    for (const auto& element : elements_) {
        if (!element->dead) {
            targets.push_back(element->target);
        }
    }
    for (Node* target : targets) {
        if (Element* element = find(target)) {
            removeAllFrom(*element, released);
        }
    }
    releaseAll(released);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    std::vector<Ref*> released;
    removeAllFrom(*element, released);
    releaseAll(released);
}

void ActionManager::removeAllFrom(Element& element, std::vector<Ref*>& released) {
    // Detach every action before stopping any, so a stop that re-enters the manager sees the
    // target without actions.
    std::vector<Action*> stopped;
    for (Element::Entry& entry : element.actions) {
        if (entry.action) {
            stopped.push_back(entry.action);
            released.push_back(entry.action);
            entry.action = nullptr;
            garbage_ = true;
        }
    }
    element.liveActions = 0;
    if (!updating_) {
        element.actions.clear();
    }
    retireElement(element, released);
    for (Action* action : stopped) {
        action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    auto removeFrom = [this, action](Element* element) {
        if (!element) {
            return false;
        }
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i].action == action) {
                std::vector<Ref*> released;
                removeActionAt(*element, i, released);
                releaseAll(released);
                return true;
            }
        }
        return false;
    };
    if (removeFrom(find(action->getOriginalTarget()))) {
        return;
    }
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* element = elements_[i].get();
        if (!element->dead && removeFrom(element)) {
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i].action;
        if (action && action->getTag() == tag) {
            std::vector<Ref*> released;
            removeActionAt(*element, i, released);
            releaseAll(released);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return;
    }
    // Collect first: stopping one action may add or remove others on the same target.
    std::vector<Action*> tagged;
    for (const Element::Entry& entry : element->actions) {
        if (entry.action && entry.action->getTag() == tag) {
            entry.action->retain();
            tagged.push_back(entry.action);
        }
    }
    for (Action* action : tagged) {
        removeAction(action);
    }
    for (Action* action : tagged) {
        action->release();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return nullptr;
    }
    for (const Element::Entry& entry : element->actions) {
        if (entry.action && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? element->liveActions : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& element : elements_) {
        if (!element->dead) {
            count += element->liveActions;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    if (updating_) {
        return;  // a nested update from inside an action would step actions twice in a frame
    }
    updating_ = true;
    const unsigned long long serial = ++updateSerial_;
    // Entries are visited by index: elements_ and each action list may grow while actions
    // run, and what is added now carries this serial and waits for the next frame.
    const size_t elementCount = elements_.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* element = elements_[i].get();
        if (element->dead || element->paused) {
            continue;
        }
        Node* target = element->target;
        target->retain();  // the target may leave the scene with cleanup inside a step
        for (size_t j = 0; j < element->actions.size(); ++j) {
            if (element->dead || element->paused) {
                break;
            }
            Action* action = element->actions[j].action;
            if (!action || element->actions[j].serial == serial) {
                continue;
            }
            action->retain();
            action->step(dt);
            if (!element->dead && element->actions[j].action == action && action->isDone()) {
                std::vector<Ref*> released;
                removeActionAt(*element, j, released);
                releaseAll(released);
            }
            action->release();
        }
        target->release();
    }
    updating_ = false;
    collectGarbage();
}

void ActionManager::collectGarbage() {
    // Most frames remove nothing; skip the walk over every target then.
    if (!garbage_) {
        return;
    }
    garbage_ = false;
    std::vector<std::unique_ptr<Element>> dead;
    auto keep = elements_.begin();
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
        if ((*it)->dead) {
            dead.push_back(std::move(*it));
        } else {
            auto& actions = (*it)->actions;
            actions.erase(std::remove_if(actions.begin(), actions.end(),
                                         [](const Element::Entry& e) { return !e.action; }),
                          actions.end());
            if (keep != it) {
                *keep = std::move(*it);
            }
            ++keep;
        }
    }
    elements_.erase(keep, elements_.end());
}

}  // namespace engine

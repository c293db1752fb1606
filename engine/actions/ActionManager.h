#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node: the director schedules its update once per frame at system
// priority. Targets and actions are retained while they run.
//
// Re-entrancy: an action's update may add or remove actions of any target (its own included),
// remove its target from the scene, or stop everything; nothing is freed while it is in use,
// and an action removed during the frame is not stepped again.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target at once; `paused` holds it until resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    // The removal helpers detach first and append what must be released to `released`; the
    // caller releases once the structures are consistent, because a release may re-enter.
    void removeActionAt(Element& element, size_t index, std::vector<Ref*>& released);
    void removeAllFrom(Element& element, std::vector<Ref*>& released);
    void retireElement(Element& element, std::vector<Ref*>& released);
    void collectGarbage();

    std::vector<std::unique_ptr<Element>> elements_;   // targets in order of first action
    std::unordered_map<const Node*, Element*> index_;  // live elements only
    unsigned long long updateSerial_ = 0;
    bool updating_ = false;
    bool garbage_ = false;  // a removal left an empty slot or a dead target behind
};

}  // namespace engine

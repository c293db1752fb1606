/*
 * Feeds a linearly blended number to a node: starting looks up the node's delegate interface, each
 * update sends it the blend and the key, and stopping drops the pointer.
 */
#include "engine/actions/ActionTween.h"

#include "engine/scene/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* action = new ActionTween();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, key, from, to));
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    key_ = key;
    from_ = from;
    to_ = to;
    return ActionInterval::initWithDuration(duration);
}

ActionTween* ActionTween::clone() const {
    return ActionTween::create(duration_, key_, from_, to_);
}

ActionTween* ActionTween::reverse() const {
    return ActionTween::create(duration_, key_, to_, from_);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null when the node does not implement the delegate, and update then does
    // nothing.
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
}

void ActionTween::stop() {
    delegate_ = nullptr;
    ActionInterval::stop();
}

void ActionTween::update(float t) {
    if (delegate_) {
        // With from 10, to 20 and t 0.25 this sends 7.5 + 5 = 12.5.
        delegate_->updateTweenAction(from_ * (1.f - t) + to_ * t, key_);
    }
}

}  // namespace engine

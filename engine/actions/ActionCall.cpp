#include "engine/actions/ActionCall.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleaseIfInitialised(action, true);
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    if (function_) {
        // The manager (or the enclosing composite) holds this action for the whole step, so
        // the function object outlives its own call even if it stops this action.
        function_();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleaseIfInitialised(action, true);
}

CallFuncN* CallFuncN::clone() const {
    return CallFuncN::create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

void CallFuncN::update(float) {
    if (function_ && target_) {
        function_(target_);
    }
}

}  // namespace engine

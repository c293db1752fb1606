#pragma once

#include <vector>

#include "engine/actions/ActionDelay.h"

namespace engine {

// Builds a list of actions into nested pairs from the left, ((a, b), c), …, with
// T::createWithTwoActions (a sequence or a spawn). A null entry ends the list; an empty list
// gives null; a lone action is paired with a zero-length delay, so it ends when it alone would.
template <typename T>
T* foldActionsIntoPairs(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty() || !actions[0]) {
        return nullptr;
    }
    if (actions.size() == 1 || !actions[1]) {
        return T::createWithTwoActions(actions[0], DelayTime::create(0.f));
    }
    T* pair = T::createWithTwoActions(actions[0], actions[1]);
    for (size_t i = 2; i < actions.size() && actions[i]; ++i) {
        pair = T::createWithTwoActions(pair, actions[i]);
    }
    return pair;
}

}  // namespace engine

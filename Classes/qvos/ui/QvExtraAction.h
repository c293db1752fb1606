#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

// An action that takes no time and does nothing. It completes a sequence or spawn made of a
// single action, so that the pair ends exactly when that action alone would.
class QvExtraAction : public engine::FiniteTimeAction {
public:
    static QvExtraAction* create();

    QvExtraAction* clone() const override;
    QvExtraAction* reverse() const override;
    void step(float dt) override;
    void update(float t) override;

protected:
    QvExtraAction() = default;
};

// Builds a list of actions into nested pairs from the left, ((a, b), c), …, with
// T::createWithTwoActions (QvSequence or QvSpawn). A null entry ends the list; an empty list,
// or one that starts with null, gives null; a lone action is paired with a QvExtraAction.
template <typename T>
T* qv_actionFoldPairs(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.empty() || !actions[0]) {
        return nullptr;
    }
    if (actions.size() == 1 || !actions[1]) {
        return T::createWithTwoActions(actions[0], QvExtraAction::create());
    }
    T* pair = T::createWithTwoActions(actions[0], actions[1]);
    for (std::size_t i = 2; pair && i < actions.size() && actions[i]; ++i) {
        pair = T::createWithTwoActions(pair, actions[i]);
    }
    return pair;
}
